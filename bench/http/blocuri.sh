#!/usr/bin/env bash
# blocuri.sh [--marime N[M]]
# Starts the test update hosts on loopback (tests/servere/porneste.sh, nginx is the one used),
# runs bench_http_blocuri under Wine (scripts/bench-wine.sh) against nginx, and stops them.
set -euo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
dosar="${BENCH_DOSAR:-/tmp/bench-blocuri-$$}"
port="${BENCH_PORT:-28731}"
bash "$radacina/tests/servere/porneste.sh" "$dosar" "127.0.0.1:$port" "127.0.0.1:$((port + 1))" \
  "127.0.0.2:$((port + 1))" 1800 >/dev/null
trap 'bash "$radacina/tests/servere/opreste.sh" "$dosar"; rm -rf "$dosar"' EXIT
"$radacina/scripts/bench-wine.sh" bench_http_blocuri "Z:$dosar/radacina/date" "http://127.0.0.1:$port/date" \
  "Z:$dosar/lucru" "$@"
