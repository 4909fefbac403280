#!/usr/bin/env bash
# Builds paddleball and starts it in the folder that holds its pictures.
# With --web, builds the browser version instead and serves its site on
# 127.0.0.1 (PORT, 8000 by default) with the headers its threads need, until
# Ctrl+C; open the address it prints in a browser.
# Usage: tools/play.sh [--web [PORT]]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = --web ]; then
  "$top/tools/install-packages.sh" cmake make emscripten googletest nodejs
  cd "$top"
  cmake --preset web >&2
  cmake --build --preset web --target paddleball -j"$(nproc)" >&2
  exec node tools/serve_site.mjs build-web/site "${2:-8000}"
fi
"$top/tools/setup.sh" -DPADDLEBALL_WERROR=OFF
cd "$top/build"
exec ./paddleball
