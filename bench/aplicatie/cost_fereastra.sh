#!/usr/bin/env bash
# cost_fereastra.sh [BUILD]
# CPU time of the launcher window's process, as a share of one core over 30 s: while it
# downloads (at 1 MiB/s from a host on loopback) and then idle in "Ready to play". Runs
# LansatorDemo.exe on a virtual display under the Wine this machine can run; the last line is
# the idle figure (goal: at most 1 %).
set -euo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$radacina/scripts/alege-wine.sh"
alege_wine
build="${1:-$radacina/$WINE_BUILD_IMPLICIT}"
construieste_windows "$build" "$WINE_TOOLCHAIN" LansatorDemo Tavorin2 config
exec python3 "$radacina/tests/aplicatie/fereastra_e2e.py" --build "$build" \
  --lansator "$build/source/tools/Lansator/LansatorDemo.exe" \
  --joc "$build/source/tools/JocDemo/Tavorin2.exe" --config "$build/source/tools/JocDemo/config.exe" --masoara
