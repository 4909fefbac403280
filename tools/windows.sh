#!/usr/bin/env bash
# Builds the Windows version (the "windows" preset: MinGW-w64 into
# build-windows/) and runs its CTest suite under Wine, in an X server of its
# own (Xvfb), since Wine draws its windows there. The Wine prefix is the
# build's own, build-windows/wine-prefix, made on the first run (a few seconds).
# Usage: tools/windows.sh [CTEST OPTION...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

# NSIS makes the installer, Python reads its shortcut in the installer's test.
"$top/tools/install-packages.sh" cmake make g++-mingw-w64-x86-64-posix googletest wine xvfb \
  openbox xdotool wmctrl x11-utils unzip tmux nsis python3
# The runs of the real program under Wine look at it with the Linux build's
# X tools (tools/setup.sh builds them).
host_tools=""
if [ -f "$top/build/CMakeCache.txt" ] &&
  cmake --build "$top/build" --target xprobe ending_picture >&2; then
  host_tools=$top/build/tests
else
  echo "windows.sh: no Linux build in build/ (tools/setup.sh makes it): the runs of the real" \
    "program under Wine are left out" >&2
fi
cmake --preset windows -DPADDLEBALL_HOST_TOOLS="$host_tools" >&2
cmake --build --preset windows -j"$(nproc)" >&2

work=$(mktemp -d "${TMPDIR:-/tmp}/paddleball-windows.XXXXXX")
xvfb_pid=""
finish() {
  # Wine's own processes first, while their X server is still there.
  if [ -d build-windows/wine-prefix ]; then
    WINEPREFIX="$top/build-windows/wine-prefix" wineserver -k 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -noreset -nolisten tcp 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 </dev/null &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if ! [ -s "$work/display" ]; then
  echo "windows.sh: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY

ctest --preset windows -j"$(nproc)" "$@" </dev/null
