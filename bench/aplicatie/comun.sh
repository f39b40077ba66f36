# Sourced by the benchmark scripts of this folder, which run the console front end under Wine
# against nginx on loopback.

# construieste_bench ARG TARGET...: sets build (the Windows tree: ARG, or the one this machine
# runs) and prefix, configuring the tree when needed and building the targets.
construieste_bench() {
  local argument="$1"
  shift
  source "$radacina/scripts/alege-wine.sh"
  alege_wine
  build="${argument:-$radacina/$WINE_BUILD_IMPLICIT}"
  construieste_windows "$build" "$WINE_TOOLCHAIN" "$@"
  build="$(cd "$build" && pwd)"
  prefix="$build/wineprefix"
}

# construieste_curl_windows: sets curl_windows to curl.exe of the prefix's width (WINE_LATIME,
# after construieste_bench), built once from Debian's curl sources (curl_windows.sh, kept in the
# repository's build/curl-windows or build/curl-windows32): the peer that runs beside the console
# front end under the same Wine prefix.
construieste_curl_windows() {
  curl_windows="$("$radacina/bench/aplicatie/curl_windows.sh" "" "${WINE_LATIME:-64}" | tail -n 1)"
  [ -x "$curl_windows" ] || { echo "curl.exe was not built" >&2; return 1; }
}

# semneaza_manifestul LUCRU: LUCRU/date/manifest.json.sig, with the build's test key.
semneaza_manifestul() {
  openssl dgst -sha256 -sign "$build/cheie-test/privee.pem" -out "$1/date/manifest.json.sig" \
    "$1/date/manifest.json"
}

# porneste_nginx LUCRU [JURNAL]: serves LUCRU/date, LUCRU/mare and LUCRU/sfert on a free loopback
# port (sets port and adresa); with JURNAL, logs there the bytes sent for each request (headers
# included), one a line. nginx is stopped and LUCRU removed when the script exits.
porneste_nginx() {
  local lucru="$1" acces="access_log off;"
  [ -n "${2:-}" ] && acces="log_format octeti '\$bytes_sent'; access_log $2 octeti;"
  mkdir -p "$lucru/nginx/logs"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  adresa="127.0.0.1:$port"
  cat > "$lucru/nginx/nginx.conf" <<CONF
worker_processes 1;
pid $lucru/nginx/nginx.pid;
error_log $lucru/nginx/logs/erori.log;
events { worker_connections 64; }
http {
  $acces
  client_body_temp_path $lucru/nginx/corp;
  proxy_temp_path $lucru/nginx/proxy;
  fastcgi_temp_path $lucru/nginx/fastcgi;
  uwsgi_temp_path $lucru/nginx/uwsgi;
  scgi_temp_path $lucru/nginx/scgi;
  default_type application/octet-stream;
  gzip off;
  sendfile on;
  keepalive_requests 1000000;
  server { listen $adresa; root $lucru; location /date/ { } location /mare/ { } location /sfert/ { } }
}
CONF
  [ "$(id -u)" = 0 ] && sed -i '1i user root;' "$lucru/nginx/nginx.conf"
  timeout 3600 "$(command -v nginx || echo /usr/sbin/nginx)" -p "$lucru/nginx" -c "$lucru/nginx/nginx.conf" \
    -g 'daemon off;' </dev/null >"$lucru/nginx/logs/iesire.log" 2>&1 &
  nginx_pid=$!
  trap 'kill "$nginx_pid" 2>/dev/null || true; wait "$nginx_pid" 2>/dev/null || true; rm -rf "'"$lucru"'"' EXIT
  for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || { cat "$lucru/nginx/logs/"* >&2; return 1; }
}
