#!/usr/bin/env bash
# The Windows zip: `cpack -G ZIP` in the Windows build folder makes
# paddleball-VERSION-win64.zip holding, in one folder, the program, its four
# pictures, the README and the licences; the program is a 64-bit console
# program that imports only Windows' own libraries and carries its icon. Then
# the unpacked program is played under Wine in an X server of its own: its
# window shows the ending exactly and it exits 0 (window_run.sh's ending).
#
# Usage: zip_test.sh SOURCE_FOLDER WINDOWS_BUILD VERSION XPROBE ENDING_PICTURE
set -u
source_folder=$1
build=$2
version=$3
xprobe=$4
ending_picture=$5
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

work=$(mktemp -d "${TMPDIR:-/tmp}/paddleball-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT

zip=$build/paddleball-$version-win64.zip
rm -f "$zip"
(cd "$build" && cpack -G ZIP >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
[ -f "$zip" ] || { fail "no $zip"; exit 1; }
(cd "$work" && unzip -q "$zip") || fail "cannot unpack the zip"
folder=$work/paddleball-$version-win64
expected="COPYING.LGPL-2.1 LICENSE README.md ball.bmp black.bmp black2.bmp paddleball.exe penis.bmp"
found=$(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
[ "$found" = "$expected " ] || fail "the zip holds '$found', expected '$expected'"
for picture in ball black black2 penis; do
  cmp -s "$folder/$picture.bmp" "$source_folder/game/pictures/$picture.bmp" ||
    fail "$picture.bmp differs from the game's"
done

exe=$folder/paddleball.exe
headers=$(x86_64-w64-mingw32-objdump -p "$exe")
grep -q 'Magic.*PE32+' <<<"$headers" || fail "paddleball.exe is not a 64-bit program"
grep -q 'Subsystem.*(Windows CUI)' <<<"$headers" || fail "paddleball.exe is not a console program"
# Windows' own libraries, and the C runtime every Windows has.
imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | LC_ALL=C sort | tr '\n' ' ')
for dll in $imports; do
  case $dll in
    kernel32.dll | user32.dll | gdi32.dll | msvcrt.dll | advapi32.dll | ole32.dll) ;;
    *) fail "paddleball.exe imports $dll, which is no library of Windows' own" ;;
  esac
done
echo "  imports: $imports"
# A resource's name is stored in UTF-16.
LC_ALL=C grep -qaP 'Q\x00Z\x00_\x00P\x00R\x00O\x00G\x00R\x00A\x00M\x00_\x00I\x00C\x00O\x00N\x00' "$exe" ||
  fail "paddleball.exe carries no QZ_PROGRAM_ICON resource"
[ "$failures" -eq 0 ] || { echo "zip: $failures failure(s)"; exit 1; }

# The unpacked program, played as a user would after unpacking the zip.
cat >"$work/paddleball" <<SCRIPT
#!/bin/sh
exec env PADDLEBALL_WINE_PREFIX='$build/wine-prefix-e2e' '$source_folder/tools/wine-run.sh' '$exe' "\$@"
SCRIPT
chmod +x "$work/paddleball"
E2E_ON_FINISH="WINEPREFIX='$build/wine-prefix-e2e' wineserver -k 2>/dev/null" \
  bash "$source_folder/tests/e2e/window_run.sh" ending "$work/paddleball" "$folder" "$xprobe" \
  "$ending_picture"
