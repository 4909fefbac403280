#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# Which Windows interfaces stand behind the back-end names, seen in Wine's
# own traces: with QZGFX unset the game's window comes from DirectDraw and its
# keys from DirectInput; with QZGFX=gdi neither is loaded. Each game is played
# to its end (status 0) in an X server of its own.
#
# Usage: backend_trace.sh PROGRAM PICTURES_FOLDER
set -u
program=$1
pictures=$2
scenario=backend_trace
xprobe=/nonexistent
# shellcheck source=../e2e/x_session.sh
source "$(dirname "$0")/../e2e/x_session.sh"

# Plays a game with QZGFX set to $1 (empty: unset) and Wine tracing DirectDraw
# and DirectInput into trace-NAME.
traced_game() {
  local setting=$1 name=$2
  if [ -n "$setting" ]; then
    start_game QZGFX="$setting" WINEDEBUG=+ddraw,+dinput
  else
    start_game WINEDEBUG=+ddraw,+dinput
  fi
  find_window || return
  wait_game 60
  [ "$game_status" -eq 0 ] || fail "$name: exit status $game_status, expected 0"
  cp "$work/err" "$work/trace-$name.log"
}

start_x 1280x1024
traced_game "" default
grep -q 'trace:ddraw:DirectDrawCreate' "$work/trace-default.log" ||
  fail "QZGFX unset: DirectDrawCreate was not called"
grep -q 'trace:ddraw:.*SetCooperativeLevel' "$work/trace-default.log" ||
  fail "QZGFX unset: DirectDraw's cooperative level was not set"
grep -qi 'trace:dinput:.*CreateDevice' "$work/trace-default.log" ||
  fail "QZGFX unset: no DirectInput device was made"
grep -qi 'trace:dinput:.*GetDeviceState' "$work/trace-default.log" ||
  fail "QZGFX unset: the keyboard was not read through DirectInput"
note "QZGFX unset: $(grep -c 'trace:ddraw' "$work/trace-default.log") DirectDraw and $(grep -ci 'trace:dinput' "$work/trace-default.log") DirectInput trace lines"

traced_game gdi gdi
if grep -q 'trace:ddraw\|trace:dinput' "$work/trace-gdi.log"; then
  fail "QZGFX=gdi: DirectDraw or DirectInput was used: $(grep -m3 'trace:ddraw\|trace:dinput' "$work/trace-gdi.log")"
fi
report
