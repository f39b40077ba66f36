#!/usr/bin/env bash
# Opens the launcher's window on a fresh demo game folder, against the local demo update host,
# and saves a screenshot of every stage it goes through: the update to release 1, a click on
# the language switch, then (after the host switches to release 2) a new start that updates
# the folder to release 2. On the user's display when there is one, otherwise on a virtual
# display. The window is the real launcher, LansatorDemo.exe, whose updates come from the
# demo host instead of the built-in one.
#   DEMO_PORT    port of the demo update host on 127.0.0.1 (default 18080)
#   DEMO_DOSAR   the game folder to use (default: a new folder under /tmp)
#   DEMO_CAPTURI where the screenshots go (default: DEMO_DOSAR/../<folder>-capturi)
#   DEMO_BUILD_NATIV, DEMO_BUILD_WINDOWS   build trees (default build/native, and the Windows build
#                this machine can run: build/windows, or build/windows64 where i386 programs
#                cannot run; scripts/alege-wine.sh decides, LANSATOR_WINE64=1 forces the latter)
#   DEMO_CHEIE   private key that signs the demo releases (default: the test key the Windows
#                build trusts, <DEMO_BUILD_WINDOWS>/cheie-test/privee.pem)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/pregateste-demo.sh"
pregateste_demo LansatorDemo Tavorin2 config

prefix="$DEMO_BUILD_WINDOWS/wineprefix-demo"
export WINEPREFIX="$prefix" LANSATOR_WINE_FERESTRE=1
if [ "$WINE_LATIME" = 64 ]; then wineserver=/usr/lib/wine/wineserver64; else wineserver=wineserver; fi
xvfb=""
curata() {
  if [ -f "$prefix/system.reg" ]; then "$wineserver" -k 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  demo-host/demo-host.sh stop "$gazda"
}
trap curata EXIT

# The user's display when it answers, else a virtual one.
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "demo: the window opens on your display $DISPLAY"
else
  numar_afisaj="$(mktemp)"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -dpi 96 3>"$numar_afisaj" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$numar_afisaj" ] && break; sleep 0.1; done
  export DISPLAY=":$(tr -d '\n' < "$numar_afisaj")"
  rm -f "$numar_afisaj"
  echo "demo: no display here; the window opens on a virtual display $DISPLAY"
fi
# The prefix's desktop takes the display of its server's first program: start afresh.
if [ -f "$prefix/system.reg" ]; then "$wineserver" -k 2>/dev/null || true; fi

capturi="${DEMO_CAPTURI:-${joc%/}-capturi}"
mkdir -p "$capturi"
cp "$DEMO_BUILD_WINDOWS/source/tools/Lansator/LansatorDemo.exe" "$joc/Lansator.exe"

fereastra=""
captura() {  # NAME
  import -window "$fereastra" "$capturi/$1.png"
  echo "demo: screenshot $capturi/$1.png"
}
porneste() {  # URL
  (cd "$joc" && exec "$radacina/scripts/wine-run.sh" "$prefix" "$joc/Lansator.exe" --url-actualizare "$1" \
    </dev/null >/dev/null 2>&1) &
  lansator=$!
  fereastra=""
  for _ in $(seq 300); do
    fereastra="$(xdotool search --onlyvisible --pid "$lansator" --name '^Tavorin2$' 2>/dev/null | head -1 || true)"
    [ -n "$fereastra" ] && break
    sleep 0.2
  done
  [ -n "$fereastra" ] || { echo "demo: the launcher window did not show" >&2; exit 1; }
  sleep 1  # its first frames
}
clic() {  # X Y (design units at scale 1)
  xdotool mousemove --window "$fereastra" "$1" "$2" sleep 0.2 click 1
  sleep 0.5
}
# Screenshots of each stage the status file shows, until the folder holds release $1.
urmareste() {  # VERSION PREFIX
  local vazute="" etapa
  for _ in $(seq 600); do
    if grep -q '"complet": true' "$joc/stare_descarcare.json" 2>/dev/null &&
       grep -q "\"versiune\": \"$1\"" "$joc/stare_descarcare.json" 2>/dev/null; then
      sleep 1
      captura "$2-gata"
      return 0
    fi
    etapa=verificare
    if [ -n "$(find "$joc" -name '*.tmp' -print -quit)" ]; then etapa=descarcare; fi
    if [[ " $vazute " != *" $etapa "* ]]; then
      vazute="$vazute $etapa"
      captura "$2-$etapa"
    fi
    sleep 0.1
  done
  echo "demo: the folder did not reach release $1" >&2
  exit 1
}

url="$(demo-host/demo-host.sh serve "$gazda" 1 "$port")"
echo "demo: the update host serves release 1 at $url"
porneste "$url"
captura 1-pornire
urmareste 1.0.0 1
clic 908 23   # the language switch: the next frame is in the other language
captura 1-alta-limba
clic 908 23
clic 981 23   # close
wait "$lansator" || true
echo "demo: $(cat "$joc/version.txt") in $joc"

url="$(demo-host/demo-host.sh serve "$gazda" 2 "$port")"
echo "demo: the update host serves release 2 at $url"
porneste "$url"
captura 2-pornire
urmareste 2.0.0 2
echo "demo: $(cat "$joc/version.txt") in $joc"
if [ -n "$xvfb" ]; then
  clic 981 23
else
  echo "demo: the window stays open; close it (or press Ctrl+C) to end the demo"
fi
wait "$lansator" || true
echo "demo: screenshots in $capturi"
