#!/usr/bin/env bash
# The launcher's console front end under Wine brings a fresh demo game folder up to date from
# the local demo update host: first to release 1, then to release 2. (scripts/demo.sh shows the
# launcher's window.)
#   DEMO_PORT    port of the demo update host on 127.0.0.1 (default 18080)
#   DEMO_DOSAR   the game folder to use (default: a new folder under /tmp)
#   DEMO_BUILD_NATIV, DEMO_BUILD_WINDOWS   build trees (default build/native, and the Windows build
#                this machine can run: build/windows, or build/windows64 where i386 programs
#                cannot run; scripts/alege-wine.sh decides, LANSATOR_WINE64=1 forces the latter)
set -euo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$radacina"

bash scripts/setup.sh
source scripts/alege-wine.sh
alege_wine
echo "demo: the launcher runs from $WINE_BUILD_IMPLICIT ($WINE_LATIME-bit Wine): $WINE_MOTIV"

jobs="$(nproc)"
export DEMO_BUILD_NATIV="${DEMO_BUILD_NATIV:-$radacina/build/native}"
export DEMO_BUILD_WINDOWS="${DEMO_BUILD_WINDOWS:-$radacina/$WINE_BUILD_IMPLICIT}"
# The same settings as scripts/test.sh; only the programs the demo needs.
cmake -S . -B "$DEMO_BUILD_NATIV" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANSATOR_SANITIZERE=ON >/dev/null
cmake --build "$DEMO_BUILD_NATIV" -j "$jobs" --target publicare
cmake -S . -B "$DEMO_BUILD_WINDOWS" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$WINE_TOOLCHAIN" >/dev/null
cmake --build "$DEMO_BUILD_WINDOWS" -j "$jobs" --target LansatorConsola Tavorin2 config

gazda="$DEMO_BUILD_WINDOWS/demo-host"
port="${DEMO_PORT:-18080}"
demo-host/demo-host.sh build "$gazda"
trap 'demo-host/demo-host.sh stop "$gazda"' EXIT

joc="${DEMO_DOSAR:-$(mktemp -d /tmp/lansator-demo-XXXXXX)}"
mkdir -p "$joc"
cp "$DEMO_BUILD_WINDOWS/source/tools/Lansator/LansatorConsola.exe" "$joc/"
echo "demo: game folder $joc"

for lansare in 1 2; do
  url="$(demo-host/demo-host.sh serve "$gazda" "$lansare" "$port")"
  echo "demo: the update host serves release $lansare at $url"
  (cd "$joc" && "$radacina/scripts/wine-run.sh" "$DEMO_BUILD_WINDOWS/wineprefix" \
    LansatorConsola.exe --url-actualizare "$url")
  echo "demo: $(cat "$joc/version.txt") in $joc"
done
