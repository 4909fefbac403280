#!/bin/bash
# Runs the benchmark suite under a private Xvfb with openbox, so that the
# window cycles are measured on a real X server too, and prints the ratios.
# Then, when the browser build is there, the same game in headless Chromium
# (bench/web/run.mjs): the page's games against the native null game, the
# browser main thread's work per window cycle and the zipped site's size.
#   bash bench/run.sh [build folder] [Google Benchmark options...]
# The browser build is build-web/ at the top of the tree (the web preset's),
# or the folder PADDLEBALL_WEB_BUILD names; without it, or without Chromium,
# Node or tests/web's npm packages, the browser part is skipped with a word.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
shift || true
bench="$build/bench/paddleball_bench"
[ -x "$bench" ] || { echo "build first: cmake --build $build" >&2; exit 1; }

work=$(mktemp -d)
display_number=$((90 + RANDOM % 100))
while [ -e "/tmp/.X11-unix/X$display_number" ]; do display_number=$((display_number + 1)); done
Xvfb ":$display_number" -screen 0 1280x1024x24 -noreset >/dev/null 2>&1 &
xvfb=$!
openbox_pid=
stop_x() {
  [ -n "$openbox_pid" ] && kill "$openbox_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  openbox_pid= xvfb=
}
trap 'stop_x; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display_number" ] && break; sleep 0.1; done
if command -v openbox >/dev/null; then
  DISPLAY=":$display_number" openbox >/dev/null 2>&1 &
  openbox_pid=$!
  sleep 0.5
fi
# The native null game's time also goes to a JSON file for the browser part;
# an output file given among the options takes its place.
DISPLAY=":$display_number" "$bench" --benchmark_out="$work/native.json" \
  --benchmark_out_format=json "$@"
stop_x

web=${PADDLEBALL_WEB_BUILD:-$top/build-web}
skip_web() {
  echo
  echo "In a browser: not measured: $1"
  exit 0
}
[ -f "$web/bench-site/paddleball_web_bench.js" ] ||
  skip_web "no browser build in $web (make it with: cmake --preset web && cmake --build --preset web -j2)"
[ -x /usr/bin/chromium ] || skip_web "no /usr/bin/chromium (apt-get install chromium)"
command -v node >/dev/null || skip_web "no node (apt-get install nodejs)"
[ -d "$top/tests/web/node_modules/puppeteer-core" ] ||
  skip_web "puppeteer-core is not installed (cd tests/web && npm ci)"
zip_options=()
if (cd "$web" && cpack -G ZIP >"$work/cpack.log" 2>&1); then
  zip_options=(--zip "$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$work/cpack.log")")
else
  echo "cpack -G ZIP failed in $web (see below); the zip's size is not measured" >&2
  cat "$work/cpack.log" >&2
fi
node "$top/bench/web/run.mjs" "$web/bench-site" --native "$work/native.json" "${zip_options[@]}"
