#!/usr/bin/env bash
# opreste.sh DOSAR — stops the test update hosts started by porneste.sh with the same DOSAR.
set -u
dosar="$1"
for fisier in "$dosar/nginx-timeout.pid" "$dosar/defecte.pid"; do
  [ -f "$fisier" ] || continue
  pid="$(cat "$fisier")"
  # Only a process of ours: a stale pid file may name a number reused by something else.
  if ps -o args= -p "$pid" 2>/dev/null | grep -q "$dosar"; then
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 50); do
      # A zombie (gone, not yet reaped by init) counts as stopped.
      ps -o stat= -p "$pid" 2>/dev/null | grep -q '^[^Z]' || break
      sleep 0.1
    done
  fi
  rm -f "$fisier"
done
exit 0
