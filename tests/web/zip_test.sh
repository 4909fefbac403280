#!/usr/bin/env bash
# The browser's zip: `cpack -G ZIP` in the web build folder makes
# paddleball-VERSION-web.zip holding the site in one folder: the page and its
# script, the program's loader, WebAssembly and worker script, the packed
# pictures, the icon and the licences, under 300 KB. Then the unpacked site,
# served as a static host would, plays to its exact ending in Chromium
# (e2e.mjs's ending).
#
# Usage: zip_test.sh WEB_BUILD VERSION ENDING_PICTURE_PROGRAM
set -u
build=$1
version=$2
ending_picture=$3
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

work=$(mktemp -d "${TMPDIR:-/tmp}/paddleball-web-zip.XXXXXX")
trap 'rm -rf "$work"' EXIT

zip=$build/paddleball-$version-web.zip
rm -f "$zip"
(cd "$build" && cpack -G ZIP >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
[ -f "$zip" ] || { fail "no $zip"; exit 1; }
size=$(stat -c %s "$zip")
echo "  $zip: $size bytes"
[ "$size" -lt 300000 ] || fail "the zip is $size bytes, more than 300 KB"
(cd "$work" && unzip -q "$zip") || fail "cannot unpack the zip"
folder=$work/paddleball-$version-web
expected="COPYING.LGPL-2.1 LICENSE index.html paddleball.data paddleball.js paddleball.svg"
expected="$expected paddleball.wasm paddleball.worker.js paddleball_page.js"
found=$(cd "$folder" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
[ "$found" = "$expected " ] || fail "the zip holds '$found', expected '$expected'"
[ "$failures" -eq 0 ] || { echo "zip: $failures failure(s)"; exit 1; }

node "$(dirname "$0")/e2e.mjs" ending "$folder" "$ending_picture"
