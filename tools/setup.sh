#!/usr/bin/env bash
# Installs what the build and the tests need and builds paddleball into build/
# at the top of the source tree.
# Usage: tools/setup.sh [extra CMake options...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

# Build: compiler, CMake, SDL2, GoogleTest. Tests: an X server, a window
# manager and X tools to drive and photograph the real window; tmux for the
# Windows console under Wine; the Debian package tools and the checkers of the
# package, its metadata and its manual page; the formatter and the static
# checker. The Windows build (tools/windows.sh): MinGW-w64 with posix threads,
# GoogleTest's sources to build with it, and Wine (64-bit only) to run its
# tests.
"$top/tools/install-packages.sh" cmake make g++ pkg-config libsdl2-dev libgtest-dev \
  xvfb xauth openbox xdotool wmctrl x11-utils imagemagick libx11-dev tmux \
  dpkg-dev desktop-file-utils lintian appstream man-db clang-format clang-tidy libbenchmark-dev \
  g++-mingw-w64-x86-64-posix googletest wine unzip

cmake -S "$top" -B "$top/build" "$@" >&2
cmake --build "$top/build" -j"$(nproc)" >&2
