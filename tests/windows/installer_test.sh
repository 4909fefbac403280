#!/usr/bin/env bash
# shellcheck disable=SC2015  # `test && test || fail` is meant as written
# The Windows installer: `cpack -G NSIS` in the Windows build folder makes
# paddleball-VERSION-win64.exe, a 64-bit installer carrying the program's icon.
# Under Wine, in a Wine prefix of the test's own made anew: a silent install
# puts the zip's files in C:\Program Files\paddleball, the Start-menu shortcut
# "paddleball" (the program, started in that folder, with its icon, as the
# .lnk file itself says) and one entry in the list of installed programs
# (`reg query`); the game started through the shortcut (`wine start`) shows
# its paddle, so it found its pictures, then the ending exactly, and exits 0
# (window_run.sh's paddle_ending, in an X server of its own); installing
# again, in the same folder and then in another one (/D=), replaces the
# earlier install; the silent uninstall leaves nothing behind: no file,
# folder, shortcut or registry entry.
#
# Usage: installer_test.sh SOURCE_FOLDER WINDOWS_BUILD VERSION XPROBE ENDING_PICTURE
set -u
source_folder=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
version=$3
xprobe=$4
ending_picture=$5
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
note() {
  echo "  $*"
}
now_ms() {
  echo $(($(date +%s%N) / 1000000))
}

prefix=$build/wine-prefix-installer
export WINEPREFIX=$prefix
work=$(mktemp -d "${TMPDIR:-/tmp}/paddleball-installer.XXXXXX")
xvfb_pid=""
finish() {
  wineserver -k 2>/dev/null
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

# The installer and uninstaller run in an X server of the test's own, apart
# from the one the unit tests beside it draw in.
Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 </dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; fail "Xvfb did not start"; exit 1; }
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY

# Wine's programs, the installer's and Wine's own (reg, start), run in the
# test's prefix as tools/wine-run.sh runs them, which makes the prefix anew
# once it is gone.
in_prefix() {
  PADDLEBALL_WINE_PREFIX=$prefix "$source_folder/tools/wine-run.sh" "$@"
}
# Ends the prefix's Wine processes and waits for them, so that Wine has
# written its registry to the prefix's files.
stop_wine() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
}

installer=$build/paddleball-$version-win64.exe
rm -f "$installer"
(cd "$build" && cpack -G NSIS >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
[ -f "$installer" ] || { fail "no $installer"; exit 1; }
x86_64-w64-mingw32-objdump -p "$installer" | grep -q 'Magic.*PE32+' || fail "the installer is not a 64-bit program"
# NSIS stores the images of the icon it is given as they are in the .ico.
python3 - "$source_folder/game/windows/paddleball.ico" "$installer" <<'PYTHON' ||
import struct, sys
icon = open(sys.argv[1], "rb").read()
program = open(sys.argv[2], "rb").read()
count, = struct.unpack_from("<H", icon, 4)
images = (struct.unpack_from("<II", icon, 6 + 16 * n + 8) for n in range(count))
sys.exit(0 if all(icon[offset:offset + size] in program for size, offset in images) else 1)
PYTHON
  fail "the installer does not carry the program's icon"
staged=$build/_CPack_Packages/win64/NSIS/paddleball-$version-win64

drive=$prefix/drive_c
start_menu=$drive/ProgramData/Microsoft/Windows/Start\ Menu/Programs/paddleball
shortcut=$start_menu/paddleball.lnk
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# Everything under C:\ whose name holds "paddleball", as paths below C:\.
game_paths() {
  (cd "$drive" && find . -iname '*paddleball*' | sed 's|^\./||' | LC_ALL=C sort)
}

# The keys of the list of installed programs, for all users and the user.
uninstall_entries() {
  local root
  for root in HKLM HKCU; do
    in_prefix reg query "$root${uninstall_key#HKLM}" 2>/dev/null | tr -d '\r' | grep -i paddleball
  done
}

# One install in FOLDER (below C:\, with / between names), and nothing else of
# the game: its files, one shortcut, one entry in the list of installed programs.
check_installed() {
  local name=$1 folder=$2 windows
  windows="C:\\${folder//\//\\}"
  local expected="COPYING.LGPL-2.1 LICENSE README.md Uninstall.exe ball.bmp black.bmp black2.bmp paddleball.exe penis.bmp "
  local found file
  found=$(cd "$drive/$folder" 2>/dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
  [ "$found" = "$expected" ] || fail "$name: $windows holds '$found', expected '$expected'"
  for file in COPYING.LGPL-2.1 LICENSE README.md ball.bmp black.bmp black2.bmp paddleball.exe penis.bmp; do
    cmp -s "$drive/$folder/$file" "$staged/$file" || fail "$name: $file is not the one CPack packed"
  done
  for file in ball black black2 penis; do
    cmp -s "$drive/$folder/$file.bmp" "$source_folder/game/pictures/$file.bmp" ||
      fail "$name: $file.bmp differs from the game's"
  done

  # One folder, one Start-menu folder with the shortcut (and CPack's
  # uninstaller shortcut), nothing else of that name.
  found=$(game_paths | tr '\n' '|')
  expected=$(printf '%s\n' "$folder" "$folder/paddleball.exe" "${start_menu#"$drive/"}" \
    "${shortcut#"$drive/"}" | LC_ALL=C sort | tr '\n' '|')
  [ "$found" = "$expected" ] || fail "$name: C:\\ holds '$found', expected '$expected'"
  found=$(cd "$start_menu" 2>/dev/null && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
  [ "$found" = "Uninstall.lnk paddleball.lnk " ] || fail "$name: the Start-menu folder holds '$found'"
  local link
  if link=$(python3 "$source_folder/tests/windows/shell_link.py" "$shortcut"); then
    expected="target=$windows\\paddleball.exe
working_folder=$windows
arguments=
icon=$windows\\paddleball.exe,0"
    [ "$link" = "$expected" ] || fail "$name: the shortcut says '$link', expected '$expected'"
  else
    fail "$name: cannot read the shortcut"
  fi

  # The entry in the list of installed programs.
  found=$(uninstall_entries)
  [ "$found" = "HKEY_LOCAL_MACHINE${uninstall_key#HKLM}\\paddleball" ] || fail "$name: the installed programs are '$found'"
  local values
  values=$(in_prefix reg query "$uninstall_key\\paddleball" | tr -d '\r' |
    sed -n 's/^    \([A-Za-z]*\)    REG_[A-Z_]*    \(.*\)$/\1=\2/p')
  local bytes size
  bytes=$(cd "$drive/$folder" && cat -- * | wc -c)
  size=$(printf '%d' "$(sed -n 's/^EstimatedSize=//p' <<<"$values")" 2>/dev/null)
  # GetSize adds up KiB, a file's part KiB maybe dropped.
  [ -n "$size" ] && [ "$size" -le $((bytes / 1024)) ] && [ "$size" -ge $((bytes / 1024 - 9)) ] ||
    fail "$name: EstimatedSize '$size' KiB, the files have $bytes bytes"
  values=$(grep -v '^EstimatedSize=' <<<"$values" | LC_ALL=C sort)
  expected="DisplayIcon=$windows\\paddleball.exe
DisplayName=paddleball
DisplayVersion=$version
InstallLocation=$windows
NoModify=1
NoRepair=1
Publisher=paddleball developers
StartMenu=paddleball
UninstallString=\"$windows\\Uninstall.exe\""
  [ "$values" = "$expected" ] || fail "$name: the entry holds
$values
expected
$expected"
  [ "$failures" -eq 0 ] && note "$name: installed in $windows"
}

# Installs silently; its arguments go to the installer (/D=...).
install() {
  local name=$1 status
  shift
  in_prefix "$installer" /S "$@" </dev/null >"$work/install.log" 2>&1
  status=$?
  [ "$status" -eq 0 ] || { cat "$work/install.log"; fail "$name: the installer exited $status"; return 1; }
}

# --- the first install, in a prefix made anew --------------------------------
stop_wine
rm -rf "$prefix" "$prefix.log"
started=$(now_ms)
install "first install" || exit 1
note "the prefix made and the game installed in $(($(now_ms) - started)) ms"
check_installed "first install" "Program Files/paddleball"
[ "$failures" -eq 0 ] || { echo "installer: $failures failure(s)"; exit 1; }

# --- the game, started through the shortcut ----------------------------------
# The X server is window_run.sh's own: Wine starts anew in it.
stop_wine
cat >"$work/paddleball" <<SCRIPT
#!/bin/sh
exec python3 '$source_folder/tests/windows/start_shortcut.py' paddleball.exe \
  env PADDLEBALL_WINE_PREFIX='$prefix' '$source_folder/tools/wine-run.sh' start /unix '$shortcut'
SCRIPT
chmod +x "$work/paddleball"
E2E_ON_FINISH="WINEPREFIX='$prefix' wineserver -k 2>/dev/null" \
  bash "$source_folder/tests/e2e/window_run.sh" paddle_ending "$work/paddleball" \
  "$source_folder/game/pictures" "$xprobe" "$ending_picture" ||
  fail "the game started through the shortcut did not play to its ending"
stop_wine

# --- installs over an install ------------------------------------------------
install "install over it"
check_installed "install over it" "Program Files/paddleball"
install "install over it elsewhere" '/D=C:\paddleball'
check_installed "install over it elsewhere" paddleball

# --- the uninstall -------------------------------------------------------------
# The uninstaller copies itself away and runs that copy: it returns before it
# has finished. Wait until nothing of the game is left.
nothing_left() {
  [ -z "$(game_paths)" ] && [ ! -e "$start_menu" ] && [ -z "$(uninstall_entries)" ]
}
started=$(now_ms)
in_prefix "$drive/paddleball/Uninstall.exe" /S </dev/null >"$work/uninstall.log" 2>&1
status=$?
[ "$status" -eq 0 ] || { cat "$work/uninstall.log"; fail "the uninstaller exited $status"; }
deadline=$((started + 120000))
until nothing_left; do
  if [ "$(now_ms)" -gt "$deadline" ]; then
    fail "120 s after the uninstall C:\\ still holds '$(game_paths | tr '\n' '|')'," \
      "the installed programs are '$(uninstall_entries)'"
    break
  fi
  sleep 0.2
done
note "uninstalled in $(($(now_ms) - started)) ms"
# Nor anything in the registry (written to the prefix's files once Wine ends).
stop_wine
left=$(grep -il paddleball "$prefix"/*.reg)
[ -z "$left" ] && note "no registry key names paddleball" ||
  fail "after the uninstall the registry still names paddleball: $(grep -i paddleball "$prefix"/*.reg | head -5)"

[ "$failures" -eq 0 ] || { echo "installer: $failures failure(s)"; exit 1; }
echo "installer: passed"
