#!/usr/bin/env bash
# Runs the console probe under Wine in a tmux pane, where standard input and
# output are a real Wine console: the clear, the glyphs, the tab, the close
# request through the console input and a key typed into the console.
# Usage: console_run.sh PROBE_EXE
set -u
probe=$1
socket=paddleball-console-$$
work=$(mktemp -d)
export WINEPREFIX=${WINEPREFIX:-$work/prefix} WINEDEBUG=-all
# As tools/wine-run.sh: no menu entries, no offer to download Wine's .NET and
# HTML engines, no debugger waiting for a click.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d;winedbg.exe=d"
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT

tmux -L "$socket" new-session -d -x 100 -y 30 "wine '$probe'; sleep 60"
pane() { tmux -L "$socket" capture-pane -p; }
wait_for() {
  for _ in $(seq 1 600); do
    pane | grep -q "$1" && return 0
    sleep 0.1
  done
  echo "never showed: $1"; pane; exit 1
}
wait_for "type a key"
tmux -L "$socket" send-keys x
wait_for "^done"
screen=$(pane)

fail=0
expect_line() {
  grep -qxF -- "$1" <<<"$screen" || { echo "missing line: $1"; fail=1; }
}
# The clear left the text at the top of the window, and no old line; the tab
# after column 12 reaches column 16.
[ "$(head -n 1 <<<"$screen")" = "TOP é☺█←[7m|    T|" ] || { echo "first line wrong"; fail=1; }
grep -q "old line" <<<"$screen" && { echo "old lines not cleared"; fail=1; }
expect_line "close request: 27647"
expect_line "key check after close: pressed"
expect_line "key check again: none"
expect_line "typed key: pressed"
[ "$fail" -eq 0 ] || pane
echo "console run: $([ "$fail" -eq 0 ] && echo ok || echo failed)"
exit $fail
