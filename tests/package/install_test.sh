#!/usr/bin/env bash
# shellcheck disable=SC2015  # `test && test || fail` is meant as written
# The Debian package: it builds, lintian, appstreamcli and
# desktop-file-validate find neither an error nor a warning in it, it unpacks
# into a scratch root with the files where a Debian game keeps them, and the
# game started as its desktop entry says (its command, in its working
# directory) opens its window, plays and exits 0. A developer install under
# another prefix gets a desktop entry naming that prefix. As root (as in CI)
# the package is also installed on the machine with apt-get, its manual page
# shown by man, the game started from there, and the package purged, leaving
# nothing behind.
#
# Usage: install_test.sh SOURCE_FOLDER XPROBE
set -u
source_folder=$1
xprobe=$2
scenario=package_install
program=/nonexistent   # set from the desktop entry below
pictures=$source_folder/game/pictures
source "$source_folder/tests/e2e/x_session.sh"

deb=$(bash "$source_folder/tools/package.sh" 2>"$work/package.log" | tail -n1)
if [ ! -f "$deb" ]; then
  fail "no package was built"
  tail -n 20 "$work/package.log"
  report
fi
note "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libsdl2-2.0-0' <<<"$depends" || fail "the package does not depend on the SDL2 library: $depends"
grep -q -- '-dev' <<<"$depends" && fail "the package depends on a -dev package: $depends"

# Reads KEY of the desktop entry in ROOT.
entry_value() {
  sed -n "s/^$2=//p" "$1/usr/share/applications/paddleball.desktop"
}

# Starts the game as the entry in ROOT says and checks that it shows its
# paddle and ends with status 0.
play_from_entry() {
  local root=$1 exec path
  exec=$(entry_value "$root" Exec)
  path=$(entry_value "$root" Path)
  [ -n "$exec" ] && [ -n "$path" ] || { fail "desktop entry without Exec or Path"; return; }
  [ -d "$root$path" ] || { fail "the entry's working directory $path is missing"; return; }
  (cd "$root$path" && exec "$root$exec" </dev/null >"$work/out" 2>"$work/err") &
  game_pid=$!
  find_window || return
  local seen
  seen=$("$xprobe" wait-pixel "$window" 202 300 FFFFFF 10000)
  [ "${seen%% *}" = shown ] || fail "the installed game never showed its paddle ($seen)"
  wait_game 60
  [ "$game_status" -eq 0 ] || fail "the installed game exited with $game_status"
  check_quiet
}

# Runs CHECKER... as NAME and fails on an error or a warning from it: a
# failed status, an "E:" or "W:" line, or with MODE silent any output at all
# (desktop-file-validate prints its warnings with status 0). Info and
# pedantic lines are shown.
quality_check() {
  local name=$1 mode=$2
  shift 2
  local status=0
  "$@" >"$work/$name.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ] || grep -q '^[EW]: ' "$work/$name.log" ||
    { [ "$mode" = silent ] && [ -s "$work/$name.log" ]; }; then
    fail "$name reports (status $status):"
    cat "$work/$name.log"
  else
    note "$name: no error or warning"
    grep '^[IP]: ' "$work/$name.log" | sed 's/^/    /'
  fi
}

entry=usr/share/applications/paddleball.desktop
metainfo=usr/share/metainfo/invalid.paddleball.paddleball.metainfo.xml

# In a scratch root.
root=$work/root
dpkg-deb -x "$deb" "$root"
for file in usr/games/paddleball $entry $metainfo \
  usr/share/icons/hicolor/scalable/apps/paddleball.svg \
  usr/share/games/paddleball/{penis,ball,black,black2}.bmp \
  usr/share/man/man6/paddleball.6.gz \
  usr/share/doc/paddleball/{copyright,changelog.gz}; do
  [ -e "$root/$file" ] || fail "the package lacks /$file"
done
[ "$(entry_value "$root" Exec)" = /usr/games/paddleball ] || fail "Exec=$(entry_value "$root" Exec)"
[ "$(entry_value "$root" Path)" = /usr/share/games/paddleball ] || fail "Path=$(entry_value "$root" Path)"
copyright=$root/usr/share/doc/paddleball/copyright
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" &&
  grep -q '^License: Expat' "$copyright" && grep -q '^License: LGPL-2.1+' "$copyright" ||
  fail "the copyright file is not DEP-5 naming the MIT (Expat) licence and the LGPL"

quality_check lintian tags lintian --display-info "$deb"
quality_check appstreamcli tags appstreamcli validate --no-net "$root/$metainfo"
quality_check desktop-file-validate silent desktop-file-validate "$root/$entry"

start_x 1280x1024
play_from_entry "$root"

# A developer install elsewhere: the entry names that prefix.
prefix=$work/prefix
if cmake --install "$source_folder/build-deb" --prefix "$prefix" >"$work/install.log" 2>&1; then
  exec_line=$(sed -n 's/^Exec=//p' "$prefix/share/applications/paddleball.desktop")
  path_line=$(sed -n 's/^Path=//p' "$prefix/share/applications/paddleball.desktop")
  [ "$exec_line" = "$prefix/games/paddleball" ] && [ -x "$exec_line" ] ||
    fail "installed under $prefix, the entry says Exec=$exec_line"
  [ "$path_line" = "$prefix/share/games/paddleball" ] && [ -f "$path_line/ball.bmp" ] ||
    fail "installed under $prefix, the entry says Path=$path_line"
else
  fail "cmake --install --prefix failed"
  tail -n 20 "$work/install.log"
fi

# On the machine itself, where that is allowed.
if [ "$(id -u)" -eq 0 ] && [ "${CI:-}" = true ] && ! dpkg -s paddleball >/dev/null 2>&1; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >"$work/apt.log" 2>&1 ||
    { fail "apt-get install failed"; tail -n 20 "$work/apt.log"; }
  mapfile -t installed < <(dpkg -L paddleball | while read -r f; do [ -f "$f" ] && echo "$f"; done)
  page=$(man -w 6 paddleball 2>&1)
  [ "$page" = /usr/share/man/man6/paddleball.6.gz ] || fail "man -w 6 paddleball: $page"
  LC_ALL=C MANPAGER=cat MANWIDTH=80 man 6 paddleball >"$work/man.txt" 2>&1
  grep -q 'paddleball - keep the ball in play with the paddle' "$work/man.txt" &&
    grep -q 'QZGFX' "$work/man.txt" || { fail "man 6 paddleball shows:"; head -n 20 "$work/man.txt"; }
  play_from_entry ""
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -q paddleball >>"$work/apt.log" 2>&1 ||
    fail "apt-get purge failed"
  for file in "${installed[@]}"; do
    [ -e "$file" ] && fail "$file is left after removal"
  done
  for folder in /usr/share/games/paddleball /usr/share/doc/paddleball; do
    [ -e "$folder" ] && fail "$folder is left after removal"
  done
  dpkg -s paddleball >/dev/null 2>&1 && fail "dpkg still knows paddleball after the purge"
  note "installed ${#installed[@]} files with apt-get, read its manual page, played, purged"
else
  note "not installed on this machine (needs root, CI=true and no paddleball installed)"
fi
report
