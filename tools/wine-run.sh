#!/usr/bin/env bash
# Runs a Windows program under Wine in the Wine prefix of the build folder it
# was built in (<build>/wine-prefix, made on first use), with Wine's own
# messages off (WINEDEBUG=-all unless set). The Windows build's emulator:
# CTest runs the Windows test programs through it.
# With PADDLEBALL_WINE_PREFIX set, PROGRAM may also be one of Wine's own
# programs by name, such as reg or start.
# Usage: tools/wine-run.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail
program=$1
shift

# The build folder is the nearest folder above the program with a CMakeCache.txt;
# a program outside any (an unpacked zip) needs PADDLEBALL_WINE_PREFIX.
build=$(cd "$(dirname "$program")" && pwd)
until [ -f "$build/CMakeCache.txt" ] || [ -n "${PADDLEBALL_WINE_PREFIX:-}" ]; do
  if [ "$build" = / ]; then
    echo "wine-run.sh: $program lies in no CMake build folder" >&2
    exit 2
  fi
  build=$(dirname "$build")
done

# The end-to-end runs keep a prefix of their own (PADDLEBALL_WINE_PREFIX), apart
# from the unit tests' that run beside them.
export WINEPREFIX=${PADDLEBALL_WINE_PREFIX:-$build/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
# Keep Wine out of the user's home (no menu entries) and off the network (no
# offer to download its .NET and HTML engines); a crash ends the program
# instead of starting Wine's debugger, whose dialog would wait for a click.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d;winedbg.exe=d${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"

# Test programs run in parallel: the first makes the prefix, the others wait.
(
  flock 9
  if [ ! -f "$WINEPREFIX/paddleball-ready" ]; then
    rm -rf "$WINEPREFIX"
    wineboot -i </dev/null >"$WINEPREFIX.log" 2>&1
    touch "$WINEPREFIX/paddleball-ready"
  fi
) 9>"$WINEPREFIX.lock"

exec wine "$program" "$@"
