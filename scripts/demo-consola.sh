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
source "$(dirname "${BASH_SOURCE[0]}")/pregateste-demo.sh"
pregateste_demo LansatorConsolaDemo Tavorin2 config
trap 'demo-host/demo-host.sh stop "$gazda"' EXIT
# The console front end that also trusts the build's test key, which signs the demo releases.
cp "$DEMO_BUILD_WINDOWS/source/tools/Lansator/LansatorConsolaDemo.exe" "$joc/LansatorConsola.exe"

for lansare in 1 2; do
  url="$(demo-host/demo-host.sh serve "$gazda" "$lansare" "$port")"
  echo "demo: the update host serves release $lansare at $url"
  (cd "$joc" && "$radacina/scripts/wine-run.sh" "$DEMO_BUILD_WINDOWS/wineprefix" \
    LansatorConsola.exe --url-actualizare "$url")
  echo "demo: $(cat "$joc/version.txt") in $joc"
done
