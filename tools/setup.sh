#!/usr/bin/env bash
# Installs what the build needs and builds paddleball into build/
# at the top of the source tree.
# Usage: tools/setup.sh [extra CMake options...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

# What the build needs: compiler, CMake, SDL2 and Xlib, GoogleTest and Google
# Benchmark (the tests and benchmarks are built with the rest).
"$top/tools/install-packages.sh" cmake make g++ pkg-config libsdl2-dev libx11-dev libgtest-dev \
  libbenchmark-dev

cmake -S "$top" -B "$top/build" "$@" >&2
cmake --build "$top/build" -j"$(nproc)" >&2
