#!/usr/bin/env bash
# porneste.sh DOSAR NGINX DEFECTE DEFECTE_2 [DURATA]
# Starts the test update hosts on loopback (README.md here): nginx on NGINX (host:port) and the
# fault server on DEFECTE and DEFECTE_2, both serving DOSAR/radacina. Their configuration,
# pid files and logs live in DOSAR. Each stops by itself after DURATA seconds (default 1200).
# A large file for the benchmark: LANSATOR_FISIER_MARE=1 adds date/mare-512M.bin.
set -euo pipefail
aici="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
dosar="$1" adresaNginx="$2" adresaDefecte="$3" adresaDefecte2="$4" durata="${5:-1200}"

bash "$aici/opreste.sh" "$dosar"
mkdir -p "$dosar/radacina/date" "$dosar/nginx/logs" "$dosar/nginx/temp"

# Data: byte i of model-N.bin is i % 251, as in the fault server's /sintetic/N paths.
python3 - "$dosar/radacina/date" <<'PY'
import os, sys
model = bytes(range(251))
for marime in (1000, 300000):
    cale = os.path.join(sys.argv[1], "model-%d.bin" % marime)
    if not os.path.exists(cale) or os.path.getsize(cale) != marime:
        with open(cale, "wb") as f:
            f.write((model * (marime // 251 + 1))[:marime])
open(os.path.join(sys.argv[1], "gol.txt"), "wb").close()
PY
if [ "${LANSATOR_FISIER_MARE:-0}" = 1 ]; then
  truncate -s 512M "$dosar/radacina/date/mare-512M.bin"
fi

n="$dosar/nginx"
cat > "$n/nginx.conf" <<CONF
worker_processes 1;
pid $n/nginx.pid;
error_log $n/logs/erori.log;
events { worker_connections 256; }
http {
  access_log $n/logs/acces.log;
  client_body_temp_path $n/temp/corp;
  proxy_temp_path $n/temp/proxy;
  fastcgi_temp_path $n/temp/fastcgi;
  uwsgi_temp_path $n/temp/uwsgi;
  scgi_temp_path $n/temp/scgi;
  types { application/json json; text/plain txt; }
  default_type application/octet-stream;
  gzip off;
  sendfile on;
  server {
    listen $adresaNginx;
    root $dosar/radacina;
    location /date/ { }
  }
}
CONF
[ "$(id -u)" = 0 ] && sed -i '1i user root;' "$n/nginx.conf"
binarNginx="$(command -v nginx || echo /usr/sbin/nginx)"
# "timeout" ends nginx after the bounded time even when cleanup never runs; it forwards TERM.
timeout "$durata" "$binarNginx" -p "$n" -c "$n/nginx.conf" -g 'daemon off;' \
  </dev/null >"$n/logs/iesire.log" 2>&1 &
echo $! > "$dosar/nginx-timeout.pid"

rm -f "$dosar/defecte.gata"
python3 "$aici/server_defecte.py" --adresa "$adresaDefecte" --adresa "$adresaDefecte2" \
  --radacina "$dosar/radacina" --durata "$durata" --pid "$dosar/defecte.pid" --gata "$dosar/defecte.gata" \
  </dev/null >"$dosar/defecte.log" 2>&1 &

gazda="${adresaNginx%:*}" port="${adresaNginx##*:}"
for _ in $(seq 100); do
  if [ -f "$dosar/defecte.gata" ] && (exec 3<>"/dev/tcp/$gazda/$port") 2>/dev/null; then
    echo "servere pornite: nginx $adresaNginx, defecte $adresaDefecte $adresaDefecte2"
    exit 0
  fi
  sleep 0.1
done
echo "serverele nu au pornit:" >&2
cat "$n/logs/iesire.log" "$n/logs/erori.log" "$dosar/defecte.log" >&2 2>/dev/null || true
bash "$aici/opreste.sh" "$dosar"
exit 1
