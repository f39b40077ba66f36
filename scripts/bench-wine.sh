#!/usr/bin/env bash
# bench-wine.sh TARGET [ARGS...]
# Builds a benchmark of the Windows build and runs it under Wine, on the build this machine can
# run (scripts/alege-wine.sh: the 32-bit build, or the 64-bit one where i386 programs cannot run;
# LANSATOR_WINE64=1 forces the latter). BENCH_BUILD names another build tree.
set -euo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ $# -lt 1 ]; then
  echo "usage: scripts/bench-wine.sh TARGET [ARGS...]" >&2
  exit 2
fi
tinta="$1"; shift
source "$radacina/scripts/alege-wine.sh"
alege_wine
build="${BENCH_BUILD:-$radacina/$WINE_BUILD_IMPLICIT}"
construieste_windows "$build" "$WINE_TOOLCHAIN" "$tinta"
program=$(find "$build/bench" -name "$tinta.exe" -print -quit)
if [ -z "$program" ]; then
  echo "bench-wine: $tinta.exe is no benchmark of $build" >&2
  exit 2
fi
echo "bench-wine: $tinta on $build ($WINE_LATIME-bit Wine): $WINE_MOTIV" >&2
exec "$radacina/scripts/wine-run.sh" "$build/wineprefix" "$program" "$@"
