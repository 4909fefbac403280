#!/usr/bin/env bash
# Builds the browser version (the "web" preset: Debian's emscripten into
# build-web/, whose site/ folder is the whole site) and runs its CTest suite:
# the platform-free unit tests under Node, and the site served on 127.0.0.1 in
# headless Chromium, driven by puppeteer-core (tests/web, installed here by
# npm ci from its lock file; it uses Debian's Chromium and downloads no
# browser).
# Usage: tools/web.sh [CTEST OPTION...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

"$top/tools/install-packages.sh" cmake make emscripten googletest chromium nodejs
# Debian's nodejs comes without npm; other builds of Node bring their own.
command -v npm >/dev/null || "$top/tools/install-packages.sh" npm
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error) >&2
cmake --preset web >&2
cmake --build --preset web -j"$(nproc)" >&2
ctest --preset web -j"$(nproc)" "$@" </dev/null
