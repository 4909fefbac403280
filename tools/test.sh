#!/usr/bin/env bash
# Builds paddleball with warnings as errors and runs the whole test suite: the
# unit, end-to-end, package and lint tests, then the Windows build's tests
# under Wine (tools/windows.sh), the sanitizer builds of the suite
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
"$top/tools/setup.sh" -DPADDLEBALL_WERROR=ON
(cd "$top/build" && ctest --output-on-failure -j"$(nproc)")
$quick && exit 0
"$top/tools/windows.sh"
"$top/tools/sanitize.sh"
"$top/tools/fuzz.sh" "${FUZZ_SECONDS:-60}"
