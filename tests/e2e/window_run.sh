#!/usr/bin/env bash
# shellcheck source-path=SCRIPTDIR
# shellcheck disable=SC2015  # `test && test || fail` is meant as written
# shellcheck disable=SC2317  # the scenarios are called by name
# End-to-end runs of the real program in an X server of their own: its window,
# what the window shows, the keys, the close request, the back-end names,
# Alt+Enter and the run without any display.
#
# Usage: window_run.sh SCENARIO PROGRAM PICTURES_FOLDER XPROBE ENDING_PICTURE [ARGUMENT]
#
# A whole game lasts well under a second when no key is held: the game has no
# frame pace. Where a test needs the game to last while it looks around, it
# holds cursor up and cursor down together: the paddle stays where it is and
# every frame waits twice 1 ms, so the ball crawls until the keys are let go.
# Where the keys cannot reach the game for a while (another window has the
# focus, or a new window has not got it yet), the test first raises the paddle
# to the top edge, where it sends the ball back several times: the game then
# lasts 90,000 frames or more instead of 24,206.
set -u
scenario=$1
program=$2
pictures=$3
xprobe=$4
ending_picture=$5
argument=${6:-}
test_name=$scenario${argument:+-$argument}
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

LOSE_MESSAGE="YOU LOST, SUCKER!!!!!!!!!!"
PADDLE_RIGHT=202  # the paddle bar's right column
PADDLE_START_TOP=300
PADDLE_HEIGHT=196
# Once the paddle's top is at or above this row, it stands in the ball's way.
# It goes on rising for some 50 rows until the test has seen that and acted;
# much higher, and the ball passes below it.
PADDLE_RAISED_TOP=30

# --- pieces shared by the scenarios ---------------------------------------

# Waits until the game has drawn its paddle at the start position.
wait_paddle_drawn() {
  local seen
  seen=$("$xprobe" wait-pixel "$window" "$PADDLE_RIGHT" "$PADDLE_START_TOP" FFFFFF 10000)
  [ "${seen%% *}" = shown ] || fail "the paddle never showed at row $PADDLE_START_TOP ($seen)"
}

# Starts watching WINDOW for the ending picture, in the background.
watch_ending() {
  "$ending_picture" "$work/ending.ppm" || fail "cannot make the expected ending picture"
  "$xprobe" wait-picture "$window" "$work/ending.ppm" 60000 "$work/last.ppm" \
    >"$work/ending_seen" 2>&1 &
  watcher_pid=$!
  extra_pids+=("$watcher_pid")
}

# Waits for the watcher. Sets ending_ms (when the message was first seen; for
# an ending too short to catch, the last look before it) and ending_how.
ending_result() {
  wait "$watcher_pid"
  local seen
  seen=$(cat "$work/ending_seen")
  ending_how=${seen%% *}
  ending_ms=""
  case $ending_how in
    shown | gone) ending_ms=$((${seen#* } / 1000000)) ;;
    *)
      fail "the window never showed the ending picture ($seen): see last.png against ending.png"
      picture_difference last ending
      ;;
  esac
}

# The ending must stay about 5 s: the game ends 4.5 to 7 s after the message
# first shows, after closing its window; status 0, nothing written.
check_long_ending() {
  ending_result
  if [ "$ending_how" = gone ]; then
    fail "the window went away without showing the ending picture: see last.png against ending.png"
    picture_difference last ending
    ending_ms=""
  fi
  if [ "$ending_how" = shown ]; then
    local gone
    gone=$("$xprobe" wait-gone "$window" "$game_pid" 15000)
    # Gone while the process still ran, or withdrawn by the program itself
    # (which it can only do before it ends, however quickly it ends then).
    note "window: $gone"
    case $gone in
      "gone "*" running "* | "gone "*" withdrawn") ;;
      "gone "*) fail "the window was still there when the process ended" ;;
      *) fail "the window did not go away ($gone)" ;;
    esac
  fi
  wait_game 20
  [ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
  if [ -n "$ending_ms" ]; then
    local shown_ms=$((game_end_ms - ending_ms))
    note "the message showed for $shown_ms ms"
    [ "$shown_ms" -ge 4500 ] && [ "$shown_ms" -le 7000 ] ||
      fail "the game ended $shown_ms ms after the message showed, expected about 5000"
  fi
  check_quiet
}

# After a key press the ending is cut short: the game ends within a second of
# the message reaching the window.
check_short_ending() {
  ending_result
  wait_game 60
  [ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
  if [ -n "$ending_ms" ]; then
    local shown_ms=$((game_end_ms - ending_ms))
    note "the game ended $shown_ms ms after the message reached the window ($ending_how)"
    [ "$shown_ms" -le 1000 ] ||
      fail "the game ended $shown_ms ms after the message showed, expected the wait cut short"
  fi
  check_quiet
}

# Holds cursor up and down: the paddle stays, the ball crawls.
hold_both() {
  timeout 10 xdotool keydown --delay 0 Up Down
}

release_both() {
  timeout 10 xdotool keyup --delay 0 Up Down
}

# Lets go of cursor up and down and presses them again, as a player coming
# back to the window might.
press_both_anew() {
  timeout 10 xdotool keyup --delay 0 Up Down keydown --delay 0 Up Down
}

# The row under the paddle with its top at TOP turns white: it has moved down.
wait_moved_down() {
  "$xprobe" wait-pixel "$window" "$PADDLE_RIGHT" $(($1 + PADDLE_HEIGHT)) FFFFFF "$2"
}

# The paddle's bottom row turns black: it has moved up. This works while its
# top is above the drawing area too.
wait_moved_up() {
  "$xprobe" wait-pixel "$window" "$PADDLE_RIGHT" $(($1 + PADDLE_HEIGHT - 1)) 000000 "$2"
}

# The game must be on show in WINDOW: the paddle with its top within 2 rows of
# EXPECTED_TOP (with both keys held a frame may be shown between its two key
# steps). Sets shown_top.
check_game_shown() {
  local name=$1 expected=$2 top
  shown_top=$expected
  "$xprobe" wait-pixel "$window" "$PADDLE_RIGHT" $((expected + PADDLE_HEIGHT / 2)) FFFFFF 3000 >/dev/null
  snap "$window" "$name" || { fail "cannot read the window for $name"; return; }
  if top=$(paddle_top "$name"); then
    note "$name: the paddle's top is at row $top"
    shown_top=$top
    [ "$top" -ge $((expected - 2)) ] && [ "$top" -le $((expected + 2)) ] ||
      fail "$name: the paddle's top is at row $top, expected $expected"
  else
    fail "$name: the game is not on show: $(cat "$work/paddle_problem")"
    /usr/bin/convert "$work/$name.ppm" "$work/$name.png" >/dev/null 2>&1
  fi
}

# After Alt+Enter, once focus_after_switch has run: the keys work in the new
# window. Both keys are held: let go of one until the paddle moves, then hold
# it again. Which one keeps the paddle in the ball's way: cursor down once it
# is high, else cursor up. Sets paddle_before to where the paddle then stands.
check_after_switch() {
  local name=$1 moved
  if [ "$shown_top" -lt -40 ]; then
    timeout 10 xdotool keyup Up
    moved=$(wait_moved_down "$shown_top" 3000)
    [ "${moved%% *}" = shown ] || fail "$name: cursor down does not move the paddle ($moved)"
    timeout 10 xdotool keydown Up
  else
    timeout 10 xdotool keyup Down
    moved=$(wait_moved_up "$shown_top" 3000)
    [ "${moved%% *}" = shown ] || fail "$name: cursor up does not move the paddle ($moved)"
    timeout 10 xdotool keydown Down
  fi
  wait_paddle_rest "$name-keys" 2000
  case $? in
    0) paddle_before=$rest_top ;;
    1) fail "$name: the paddle does not stay with both keys held (row $rest_top)" ;;
    2) fail "$name: $(cat "$work/paddle_problem")" ;;
  esac
}

# Raises the paddle until it stands in the ball's way (its top at or above
# PADDLE_RAISED_TOP), then holds both keys; sets paddle_before to where the
# paddle then rests. It holds both keys and lets go of cursor down for short
# bursts, timed by xdotool itself: the paddle rises at most some 50 rows a
# burst however busy the machine, so it cannot rise so far that the ball
# passes below it.
raise_paddle() {
  local bursts=0
  hold_both
  while :; do
    wait_paddle_rest "raised$bursts-" 2000
    case $? in
      1) fail "the paddle does not stay with both keys held (row $rest_top)"; return ;;
      2) fail "with the paddle rising: $(cat "$work/paddle_problem")"; return ;;
    esac
    [ "$rest_top" -gt "$PADDLE_RAISED_TOP" ] || break
    bursts=$((bursts + 1))
    [ "$bursts" -le 40 ] || { fail "holding cursor up did not raise the paddle (row $rest_top)"; return; }
    timeout 10 xdotool keyup Down sleep 0.04 keydown Down
  done
  paddle_before=$rest_top
  note "the paddle rests at row $paddle_before after $bursts bursts"
}

# After Alt+Enter: waits until the game's window has the focus, checks that
# it shows the game where it was, and presses both keys anew; then sets
# shown_top to where the paddle rests. Until the focus comes the game cannot
# read the keys and runs at full speed. Pressing anew moves the paddle a few
# rows on a busy machine (for a moment only the key pressed first is down),
# which is why the game is looked at before. X's auto-repeat must be off
# (no_key_repeat): it would repeat only the last key pressed, and the game
# would see that one alone and move the paddle.
focus_after_switch() {
  local name=$1
  wait_focus "$window"
  check_game_shown "$name" "$paddle_before"
  press_both_anew
  wait_paddle_rest "$name-pressed" 2000
  case $? in
    0) shown_top=$rest_top ;;
    1) fail "$name: the paddle does not stay with both keys pressed anew (row $rest_top)" ;;
    2) fail "$name: $(cat "$work/paddle_problem")" ;;
  esac
}

# Waits up to TIMEOUT_MS until two snapshots (NAME1, NAME2, ...) taken 50 ms
# apart show the paddle at the same row, or one row apart (with both keys held
# a frame may be shown between its two key steps); sets rest_top. Returns 1
# when it kept moving, 2 when a snapshot shows no paddle (see paddle_problem).
wait_paddle_rest() {
  local name=$1 timeout_ms=$2 previous="" top n=0
  local deadline=$(($(now_ms) + timeout_ms))
  while :; do
    n=$((n + 1))
    # A snapshot may catch the ball crossing the paddle's bar, or (under Wine)
    # a band half way to the X server: look again before calling it wrong.
    top=""
    for _ in 1 2 3; do
      snap "$window" "$name$n" && top=$(paddle_top "$name$n") && break
      top=""
      sleep 0.02
    done
    [ -n "$top" ] || return 2
    if [ -n "$previous" ] && [ "$top" -ge $((previous - 1)) ] && [ "$top" -le $((previous + 1)) ]; then
      rest_top=$top
      return 0
    fi
    [ "$(now_ms)" -lt "$deadline" ] || { rest_top=$top; return 1; }
    previous=$top
    sleep 0.05
  done
}

full_screen_state() {
  timeout 10 xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN
}

# Sets `window` to a viewable game window other than EXCEPT in the given
# state (full or window).
wait_game_window_in() {
  local want=$1 except=$2 deadline=$(($(now_ms) + 5000)) id
  while [ "$(now_ms)" -lt "$deadline" ]; do
    for id in $(game_windows); do
      [ "$id" != "$except" ] || continue
      if { [ "$want" = full ] && full_screen_state "$id"; } ||
        { [ "$want" = window ] && ! full_screen_state "$id" && [ "$(geometry "$id" Width)" = 800 ]; }; then
        window=$id
        return 0
      fi
    done
    sleep 0.02
  done
  fail "no new game window in state '$want' appeared (windows: $(game_windows | tr '\n' ' '))"
  return 1
}

no_key_repeat() {
  "$xprobe" key-repeat off || fail "cannot switch key auto-repeat off"
}

# --- the scenarios ----------------------------------------------------------

# The window: title, size, fixed size, centred. Ends the game with a key.
scenario_window_frame() {
  start_x 1280x1024
  start_game
  find_window || return
  check_window "$window" 1280 1024
  [ "$(game_windows | wc -l)" -eq 1 ] || fail "more than one window: $(game_windows | tr '\n' ' ')"
  wait_focus "$window"
  timeout 10 xdotool key Up
  wait_game 60
  [ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
  check_quiet
}

# A game without any key: the exact ending picture for about 5 s. ARGUMENT,
# when given, is the QZGFX setting.
scenario_ending() {
  start_x 1280x1024
  if [ -n "$argument" ]; then start_game QZGFX="$argument"; else start_game; fi
  find_window || return
  watch_ending
  check_window "$window" 1280 1024
  check_long_ending
}

# A game without any key that must find its pictures by itself (started
# through a shortcut, away from the pictures' copy): the paddle shows at its
# start place, then the exact ending for about 5 s.
scenario_paddle_ending() {
  start_x 1280x1024
  start_game
  find_window || return
  watch_ending
  wait_paddle_drawn
  check_window "$window" 1280 1024
  check_long_ending
}

# QZGFX=null: no window at all, the full final wait, nothing written.
scenario_null_backend() {
  start_x 1280x1024
  local start_ms windows
  start_game_stopped QZGFX=null
  local seen
  seen=$("$xprobe" no-windows "$game_pid" 40000)
  start_ms=$(($(sed -n 's/^continued //p' <<<"$seen") / 1000000))
  windows=$(grep -v '^continued ' <<<"$seen")
  [ -z "$windows" ] || fail "windows appeared: $(tr '\n' ' ' <<<"$windows")"
  wait_game 40
  [ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
  local elapsed_ms=$((game_end_ms - start_ms))
  note "ran $elapsed_ms ms"
  [ "$elapsed_ms" -ge 5000 ] && [ "$elapsed_ms" -le 30000 ] ||
    fail "ran $elapsed_ms ms, expected the 5000 ms wait plus the game"
  check_quiet
}

# Holding cursor up (ARGUMENT: the X key name, Up or KP_Up) moves the paddle
# up; letting go stops it; the key press cuts the ending short.
scenario_cursor_up() {
  local key=${argument:-Up} top
  start_x 1280x1024
  start_game
  find_window || return
  wait_focus "$window"
  wait_paddle_drawn
  watch_ending
  timeout 10 xdotool keydown "$key"
  local moved
  moved=$("$xprobe" wait-pixel "$window" "$PADDLE_RIGHT" $((PADDLE_START_TOP - 1)) FFFFFF 5000)
  snap "$window" held
  timeout 10 xdotool keyup "$key"
  [ "${moved%% *}" = shown ] || fail "holding $key did not move the paddle up ($moved)"
  if top=$(paddle_top held); then
    note "with $key held the paddle's top was at row $top"
    [ "$top" -lt "$PADDLE_START_TOP" ] || fail "with $key held the paddle's top is at row $top"
  else
    fail "with $key held: $(cat "$work/paddle_problem")"
    /usr/bin/convert "$work/held.ppm" "$work/held.png" >/dev/null 2>&1
  fi
  # Let go, the paddle comes to rest (unless the game has ended meanwhile).
  wait_paddle_rest released 1000
  case $? in
    0) note "after $key was let go the paddle rests at row $rest_top" ;;
    1) fail "after $key was let go the paddle kept moving (row $rest_top)" ;;
    2) alive "$watcher_pid" && fail "after $key was let go: $(cat "$work/paddle_problem")" ;;
  esac
  check_short_ending
}

# The window's close request during play: the window stays, the game goes on,
# and the final wait is cut short.
scenario_close_request() {
  start_x 1280x1024
  start_game
  find_window || return
  wait_focus "$window"
  wait_paddle_drawn
  hold_both
  watch_ending
  timeout 10 wmctrl -F -c "$TITLE" || fail "wmctrl could not ask the window to close"
  # The window stays and keeps changing: the ball moves on.
  if snap "$window" after_close1 && sleep 0.2 && snap "$window" after_close2; then
    cmp -s "$work/after_close1.ppm" "$work/after_close2.ppm" &&
      fail "the picture did not change in 200 ms after the close request"
  else
    fail "the window went away after the close request"
  fi
  [ "$(game_windows)" = "$window" ] || fail "windows after the close request: $(game_windows | tr '\n' ' ')"
  release_both
  check_short_ending
}

# Alt+Enter with the "DirectX" back-end where the X screen has no 800xH mode:
# the game stays in a window of the same size, centred, still showing the game.
scenario_alt_enter_directx_window() {
  start_x 1280x1024
  no_key_repeat
  start_game QZGFX=DirectX
  find_window || return
  local first=$window
  wait_focus "$window"
  wait_paddle_drawn
  raise_paddle
  check_window "$window" 1280 1024
  timeout 10 xdotool key alt+Return
  # The switch may make its window anew; wait for the old one to go, briefly.
  # A full-screen window may come and go on the way, while the display is
  # asked for a mode it does not have: the one to look at is a window again.
  if "$xprobe" wait-gone "$first" 0 2000 >/dev/null; then
    wait_game_window_in window "$first" || return
    note "Alt+Enter made a new window ($first -> $window)"
  fi
  full_screen_state "$window" && fail "the window went full screen"
  focus_after_switch after_switch
  check_window "$window" 1280 1024
  check_after_switch after_switch
  watch_ending
  release_both
  check_short_ending
}

# Alt+Enter with "DirectX" on an 800x600 X screen, where that mode exists: full
# screen, then back to the centred window on a second Alt+Enter.
scenario_alt_enter_directx_full_screen() {
  start_x 800x600
  no_key_repeat
  start_game QZGFX=DirectX
  find_window || return
  local first=$window
  wait_focus "$window"
  wait_paddle_drawn
  raise_paddle
  # The window is larger than the screen: centred, the frame at negative coordinates.
  check_window "$window" 800 600
  timeout 10 xdotool key alt+Return
  wait_game_window_in full "$first" || return
  focus_after_switch full_screen
  local full=$window x y width height
  x=$(geometry "$window" "Absolute upper-left X")
  y=$(geometry "$window" "Absolute upper-left Y")
  width=$(geometry "$window" Width)
  height=$(geometry "$window" Height)
  note "full screen: ${width}x${height} at ($x, $y)"
  [ "$x,$y,$width,$height" = "0,0,800,600" ] || fail "full screen window ${width}x${height} at ($x, $y)"
  check_after_switch full_screen
  timeout 10 xdotool key alt+Return
  wait_game_window_in window "$full" || return
  focus_after_switch back_in_window
  check_window "$window" 800 600
  check_after_switch back_in_window
  watch_ending
  release_both
  check_short_ending
}

# Alt+Enter with "GDI": its window closes and a new one opens, centred as before.
scenario_alt_enter_gdi() {
  start_x 1280x1024
  no_key_repeat
  start_game QZGFX=gdi
  find_window || return
  local first=$window
  wait_focus "$window"
  wait_paddle_drawn
  raise_paddle
  check_window "$window" 1280 1024
  timeout 10 xdotool key alt+Return
  local gone
  gone=$("$xprobe" wait-gone "$first" 0 5000)
  [ "${gone%% *}" = gone ] || fail "the first window did not close on Alt+Enter ($gone)"
  find_window "$first" || return
  note "new window $window (was $first)"
  full_screen_state "$window" && fail "the new window is full screen"
  focus_after_switch after_switch
  check_window "$window" 1280 1024
  check_after_switch after_switch
  watch_ending
  release_both
  check_short_ending
}

# No display at all: no back-end starts and the message goes to standard output.
scenario_no_display() {
  local start_ms
  start_ms=$(now_ms)
  (cd "$work/run" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u QZGFX -u SDL_VIDEODRIVER \
    "$program" </dev/null >"$work/out" 2>"$work/err") &
  game_pid=$!
  wait_game 40
  [ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
  printf '%s\r\n' "$LOSE_MESSAGE" >"$work/expected_out"
  cmp -s "$work/out" "$work/expected_out" ||
    fail "standard output is '$(od -c "$work/out" | head -5)', expected the message and CR LF"
  [ -s "$work/err" ] && fail "standard error not empty: $(head -c 500 "$work/err")"
  local elapsed_ms=$((game_end_ms - start_ms))
  note "ran $elapsed_ms ms"
  [ "$elapsed_ms" -ge 5000 ] && [ "$elapsed_ms" -le 30000 ] ||
    fail "ran $elapsed_ms ms, expected the 5000 ms wait plus the game"
}

# A key held while another window has the focus for about 0.3 s, X's
# auto-repeat off (ARGUMENT: the QZGFX setting). The paddle is raised into the
# ball's way and held there with both cursor keys; while the focus is away,
# cursor up is let go, which the game must not see; cursor down stays held
# throughout and is never pressed again. With the focus back, the game reads
# which keys are down: the paddle moves down within a cycle or two.
scenario_focus_lost() {
  start_x 1280x1024
  no_key_repeat
  xmessage -geometry +0+0 "another window" >"$work/xmessage.log" 2>&1 &
  local xmessage_pid=$!
  extra_pids+=("$xmessage_pid")
  # Asked anew each time: xdotool's own --sync wait has been seen to miss it.
  local other=""
  find_other() {
    other=$(timeout 10 xdotool search --onlyvisible --class Xmessage 2>/dev/null | head -n1)
    [ -n "$other" ]
  }
  wait_until 30000 find_other ||
    { fail "xmessage did not show ($(alive "$xmessage_pid" && echo running || echo ended))"; return; }
  start_game QZGFX="$argument"
  find_window || return
  wait_focus "$window"
  wait_paddle_drawn
  raise_paddle
  [ "$failures" -eq 0 ] || return
  timeout 10 xdotool windowactivate --sync "$other"
  wait_focus "$other"
  timeout 10 xdotool keyup Up
  sleep 0.3
  # Nothing moved while the focus was away.
  local top=$paddle_before moved
  wait_paddle_rest unfocused 3000
  case $? in
    0) top=$rest_top ;;
    1) fail "the paddle kept moving with the focus elsewhere (row $rest_top)" ;;
    2) fail "with the focus elsewhere: $(cat "$work/paddle_problem")" ;;
  esac
  [ "$failures" -eq 0 ] || return
  note "with the focus elsewhere the paddle rests at row $top"
  [ "$top" -ge $((paddle_before - 1)) ] && [ "$top" -le $((paddle_before + 1)) ] ||
    fail "the paddle moved from row $paddle_before to $top with the focus elsewhere"
  # Back to the game with cursor down still held and never pressed again.
  timeout 10 xdotool windowactivate --sync "$window"
  wait_focus "$window"
  local focused_ms
  focused_ms=$(now_ms)
  moved=$(wait_moved_down "$top" 5000)
  if [ "${moved%% *}" = shown ]; then
    note "with the focus back the paddle moved $((${moved#* } / 1000000 - focused_ms)) ms after the focus was seen"
  else
    fail "with the focus back the held key did not move the paddle ($moved)"
  fi
  # The black ending would pass that check too: the paddle must still be on
  # show, lower. The ball, bouncing off the paddle, may cross its bar in a
  # snapshot: a few are taken.
  local later="" n
  for n in 1 2 3 4 5; do
    snap "$window" "focused_again$n" && later=$(paddle_top "focused_again$n") && break
    later=""
    sleep 0.03
  done
  timeout 10 xdotool keyup Down
  if [ -n "$later" ]; then
    [ "$later" -gt "$top" ] || fail "with the focus back the paddle is at row $later, not below $top"
  else
    fail "with the focus back: $(cat "$work/paddle_problem" 2>/dev/null)"
  fi
  wait_game 60
  [ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
  check_quiet
}

# Cursor up held down 50 ms before the game starts, X's auto-repeat off
# (ARGUMENT: the QZGFX setting): the window never gets a press of it, yet the
# paddle moves up as soon as the game runs.
scenario_held_before_start() {
  start_x 1280x1024
  no_key_repeat
  timeout 10 xdotool keydown Up
  sleep 0.05
  start_game QZGFX="$argument"
  find_window || return
  # The row above the paddle's start turns white: the paddle, risen. (The
  # black ending would pass a look for a row turning black.)
  local moved top
  moved=$("$xprobe" wait-pixel "$window" "$PADDLE_RIGHT" $((PADDLE_START_TOP - 1)) FFFFFF 5000)
  snap "$window" held
  timeout 10 xdotool keyup Up
  [ "${moved%% *}" = shown ] || fail "cursor up held before the start did not move the paddle ($moved)"
  if top=$(paddle_top held); then
    note "with cursor up held from before the start the paddle's top was at row $top"
    [ "$top" -lt "$PADDLE_START_TOP" ] || fail "the paddle's top is at row $top"
  else
    fail "with cursor up held from before the start: $(cat "$work/paddle_problem")"
    /usr/bin/convert "$work/held.ppm" "$work/held.png" >/dev/null 2>&1
  fi
  wait_game 60
  [ "$game_status" -eq 0 ] || fail "exit status $game_status, expected 0"
  check_quiet
}

# The display goes away under the game. ARGUMENT is WHAT-BACKEND-WHEN: WHAT is
# window (the window manager's xkill takes the game's connection) or
# term/kill (the X server ends by SIGTERM or SIGKILL); WHEN is play (both keys
# held, the game going on) or ending (in the final wait). The program must
# end within about 100 ms, by itself (no signal, no core), with status 1 and
# one line naming the display on standard error.
scenario_display_lost() {
  local what backend when
  IFS=- read -r what backend when <<<"$argument"
  start_x 1280x1024
  local display=$DISPLAY
  (cd "$work/run" && ulimit -c unlimited && exec env -u QZGFX QZGFX="$backend" "$program" \
    </dev/null >"$work/out" 2>"$work/err") &
  game_pid=$!
  find_window || return
  wait_focus "$window"
  wait_paddle_drawn
  if [ "$when" = play ]; then
    hold_both
  else
    watch_ending
    wait "$watcher_pid"
    local seen
    seen=$(cat "$work/ending_seen")
    [ "${seen%% *}" = shown ] || { fail "the ending never showed ($seen)"; return; }
  fi
  local lost_ms
  case $what in
    window)
      lost_ms=$(now_ms)
      timeout 10 xkill -id "$window" >/dev/null 2>&1 || fail "xkill failed"
      ;;
    term | kill)
      lost_ms=$(now_ms)
      kill "-${what^^}" "$xvfb_pid"
      ;;
  esac
  wait_game 10
  local took_ms=$((game_end_ms - lost_ms))
  note "the game ended $took_ms ms after the display went away, status $game_status"
  [ "$game_status" -eq 1 ] || fail "exit status $game_status, expected 1"
  [ "$took_ms" -le 1000 ] || fail "the game took $took_ms ms to end, expected about 100"
  local expected="paddleball: lost the display $display"
  [ "$(cat "$work/err")" = "$expected" ] ||
    fail "standard error is '$(head -c 500 "$work/err")', expected '$expected'"
  [ -s "$work/out" ] && fail "standard output not empty: $(head -c 500 "$work/out")"
  local cores
  cores=$(find "$work/run" -maxdepth 1 -name 'core*' | wc -l)
  [ "$cores" -eq 0 ] || fail "a core file was written"
}

case $scenario in
  window_frame | ending | paddle_ending | null_backend | cursor_up | close_request | \
    alt_enter_directx_window | alt_enter_directx_full_screen | alt_enter_gdi | no_display | \
    focus_lost | held_before_start | display_lost)
    "scenario_$scenario"
    ;;
  *)
    echo "unknown scenario $scenario"
    exit 2
    ;;
esac
report
