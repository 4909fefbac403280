#!/usr/bin/env bash
# Builds paddleball with warnings as errors and runs the whole test suite: the
# unit, end-to-end, package and lint tests, then the Windows build's tests
# under Wine (tools/windows.sh), the browser build's tests under Node and in
# headless Chromium (tools/web.sh), the sanitizer builds of the suite
# (tools/sanitize.sh) and each fuzz target for FUZZ_SECONDS (tools/fuzz.sh,
# 60 s by default).
# With --quick, only the first part: the Linux build and its CTest suite.
# Usage: tools/test.sh [--quick]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
quick=false
case "${1:-}" in
  "") ;;
  --quick) quick=true ;;
  *) echo "usage: tools/test.sh [--quick]" >&2; exit 2 ;;
esac
# What the tests need beyond the build: an X server, a window manager and X
# tools to drive and photograph the real window; tmux for the Windows console
# under Wine; the Debian package tools and the checkers of the package, its
# metadata and its manual page; the formatter and the static checker; for the
# Windows build (tools/windows.sh) MinGW-w64 with posix threads, GoogleTest's
# sources to build with it, Wine (64-bit only) to run its tests, NSIS for its
# installer and Python to read the installer's shortcut.
"$top/tools/install-packages.sh" xvfb xauth openbox xdotool wmctrl x11-utils imagemagick tmux \
  dpkg-dev desktop-file-utils lintian appstream man-db clang-format clang-tidy \
  g++-mingw-w64-x86-64-posix googletest wine unzip nsis python3
"$top/tools/setup.sh" -DPADDLEBALL_WERROR=ON
(cd "$top/build" && ctest --output-on-failure -j"$(nproc)")
$quick && exit 0
"$top/tools/windows.sh"
"$top/tools/web.sh"
"$top/tools/sanitize.sh"
"$top/tools/fuzz.sh" "${FUZZ_SECONDS:-60}"
