#!/usr/bin/env bash
# server_lent.sh porneste|opreste DOSAR [ADRESA]
# Starts (or stops) server_lent.py on ADRESA serving DOSAR/radacina, logging to DOSAR/jurnal.txt.
set -euo pipefail
aici="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
actiune="$1" dosar="$2"
if [ -f "$dosar/server.pid" ]; then
  kill "$(cat "$dosar/server.pid")" 2>/dev/null || true
  rm -f "$dosar/server.pid"
fi
[ "$actiune" = opreste ] && exit 0
adresa="$3"
mkdir -p "$dosar/radacina"
: > "$dosar/jurnal.txt"
python3 "$aici/server_lent.py" --adresa "$adresa" --radacina "$dosar/radacina" --jurnal "$dosar/jurnal.txt" \
  --pid "$dosar/server.pid" </dev/null >"$dosar/server.log" 2>&1 &
gazda="${adresa%:*}" port="${adresa##*:}"
for _ in $(seq 100); do
  if [ -f "$dosar/server.pid" ] && (exec 3<>"/dev/tcp/$gazda/$port") 2>/dev/null; then exit 0; fi
  sleep 0.1
done
echo "server_lent nu a pornit:" >&2
cat "$dosar/server.log" >&2
exit 1
