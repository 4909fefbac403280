#!/usr/bin/env bash
# Runs a command in an X server of its own: Xvfb with the openbox window
# manager, as a desktop for Wine's windows. The Windows window tests run
# through it, since their windows are real ones.
# Usage: x_server_run.sh COMMAND [ARGUMENT...]
#
# The programs of one Wine prefix share one Windows desktop, whichever X
# server they draw on: one foreground window and one keyboard for all. So
# the runs take turns, through a lock in the working folder.
set -u
exec 9>"$PWD/x_server_run.lock"
flock 9
scratch=$(mktemp -d "${TMPDIR:-/tmp}/paddleball-x.XXXXXX")
xvfb_pid=""
wm_pid=""

stop() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap stop EXIT
trap 'exit 1' INT TERM HUP

# Polls COMMAND... every 20 ms for up to 10 s.
wait_until() {
  local _
  for _ in $(seq 500); do
    "$@" && return 0
    sleep 0.02
  done
  return 1
}

Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$scratch/display" \
  >"$scratch/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_until test -s "$scratch/display" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"
unset WAYLAND_DISPLAY

# Without a window manager Wine waits for each window to be managed.
openbox --sm-disable >"$scratch/openbox.log" 2>&1 &
wm_pid=$!
wait_until timeout 10 wmctrl -m >/dev/null 2>&1 || { echo "openbox did not start" >&2; exit 1; }

"$@"
