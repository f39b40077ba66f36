#!/usr/bin/env bash
# Demo update host: two releases of a small demo game, served by nginx on loopback.
#
#   demo-host.sh build OUTDIR                 build releases 1 and 2 (files, manifests,
#                                             stare.json, noutati.json) under OUTDIR
#   demo-host.sh serve OUTDIR RELEASE [PORT]  publish RELEASE (1 or 2) at
#                                             http://127.0.0.1:PORT/date (default port 18080);
#                                             starts nginx if needed, else switches the release
#                                             in place; prints the base URL and nothing else
#   demo-host.sh stop OUTDIR                  stop the server (no error when none runs)
#   demo-host.sh status OUTDIR                print "RELEASE URL" when serving; exit 1 otherwise
#
# Environment:
#   DEMO_BUILD_NATIV    native build tree holding source/tools/Publicare/publicare
#                       (default: build/native in the repository)
#   DEMO_BUILD_WINDOWS  Windows build tree holding source/tools/JocDemo/{Tavorin2,config}.exe
#                       (default: build/windows in the repository)
#   DEMO_CHEIE          private key that signs both manifests (default OUTDIR/cheie-demo.pem,
#                       made with "publicare key" when missing); its public key is written to
#                       OUTDIR/cheie-publica.hex, the LANSATOR_CHEI_PUBLICE of a launcher that
#                       accepts the demo releases
#   DEMO_LANSATOR       optional Lansator.exe published in release 2 (to show self-update)
#   DEMO_DURATA         seconds after which a started server stops by itself (default 3600)
#
# Layout of OUTDIR: lansari/N/joc/ (the game files of release N), lansari/N/manifest.json and
# its signature manifest.json.sig, lansari/N/stare.json, lansari/N/noutati.json; publicat ->
# lansari/N (switched atomically); nginx/ (configuration, pid, logs). The server answers
# /date/manifest.json, /date/manifest.json.sig, /date/stare.json, /date/noutati.json and
# /date/<path> for every game file, without compression, with ranges.
# Success is silent (except serve's URL); errors go to stderr with a non-zero exit code.
set -euo pipefail

aici="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
script="$aici/$(basename "${BASH_SOURCE[0]}")"
depozit="$(dirname "$aici")"
build_nativ="${DEMO_BUILD_NATIV:-$depozit/build/native}"
build_windows="${DEMO_BUILD_WINDOWS:-$depozit/build/windows}"
durata="${DEMO_DURATA:-3600}"

moare() { echo "demo-host: $*" >&2; exit 1; }
utilizare() { sed -n '2,/^set -euo/p' "$script" | sed -e '$d' -e 's/^# \{0,1\}//' >&2; exit 2; }

absolut() { mkdir -p "$1" && (cd "$1" && pwd); }

# The pid file names a running process whose command line holds WORD (a reused pid is not ours).
pid_viu() {  # PIDFILE [WORD]
  local pid comanda
  [ -f "$1" ] && pid="$(cat "$1")" && [[ "$pid" =~ ^[0-9]+$ ]] &&
    comanda="$(tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null)" && [[ "$comanda" == *"${2:-nginx}"* ]]
}

scrie_documente() {  # RELEASE DIR
  local jucatori=1287 stire_noua=""
  if [ "$1" = 2 ]; then
    jucatori=1544
    stire_noua='{"data": "1 februarie 2026", "titlu": "Versiunea 2.0.0", "text": "Harta noua, texte noi si reparatii.", "data_en": "February 1, 2026", "titlu_en": "Version 2.0.0", "text_en": "A new map, new texts and fixes."},'
  fi
  cat > "$2/stare.json" <<EOF
{"online": true, "jucatori": $jucatori, "canale": [
 {"nume": "CH1", "incarcare": 0.18},
 {"nume": "CH2", "incarcare": 0.47},
 {"nume": "CH3", "incarcare": 0.78},
 {"nume": "CH4", "incarcare": 0.97}
]}
EOF
  cat > "$2/noutati.json" <<EOF
[
 $stire_noua
 {"data": "20 ianuarie 2026", "titlu": "Eveniment de iarna", "text": "Dragonul de gheata a aparut in muntii din nord.", "data_en": "January 20, 2026", "titlu_en": "Winter event", "text_en": "The ice dragon has appeared in the northern mountains."},
 {"data": "10 ianuarie 2026", "titlu": "Mentenanta programata", "text": "Serverele vor fi oprite o ora, joi dimineata.", "data_en": "January 10, 2026", "titlu_en": "Scheduled maintenance", "text_en": "The servers will be down for an hour on Thursday morning."},
 {"data": "1 ianuarie 2026", "titlu": "La multi ani!", "text": "Bonus de experienta dublu tot weekendul.", "data_en": "January 1, 2026", "titlu_en": "Happy New Year!", "text_en": "Double experience all weekend long."}
]
EOF
}

construieste() {  # OUTDIR
  local out publicare tavorin config n joc cheie
  out="$(absolut "$1")"
  publicare="$build_nativ/source/tools/Publicare/publicare"
  tavorin="$build_windows/source/tools/JocDemo/Tavorin2.exe"
  config="$build_windows/source/tools/JocDemo/config.exe"
  [ -x "$publicare" ] || moare "lipseste $publicare (construieste tinta publicare, sau seteaza DEMO_BUILD_NATIV)"
  [ -f "$tavorin" ] && [ -f "$config" ] ||
    moare "lipsesc programele demo din $build_windows (construieste Tavorin2 si config, sau seteaza DEMO_BUILD_WINDOWS)"
  [ -z "${DEMO_LANSATOR:-}" ] || [ -f "$DEMO_LANSATOR" ] || moare "lipseste $DEMO_LANSATOR"
  cheie="${DEMO_CHEIE:-$out/cheie-demo.pem}"
  [ -f "$cheie" ] || "$publicare" key "$cheie" >/dev/null
  openssl ec -in "$cheie" -pubout -outform DER 2>/dev/null | tail -c 65 | od -An -tx1 -v | tr -d ' \n' \
    > "$out/cheie-publica.hex"

  for n in 1 2; do
    joc="$out/lansari/$n/joc"
    rm -rf "$joc"
    mkdir -p "$joc"
    python3 "$aici/continut.py" "$n" "$joc"
    cp "$tavorin" "$joc/Tavorin2.exe"
    cp "$config" "$joc/config.exe"
    if [ "$n" = 2 ] && [ -n "${DEMO_LANSATOR:-}" ]; then cp "$DEMO_LANSATOR" "$joc/Lansator.exe"; fi
    touch -d @1767225600 "$joc/Tavorin2.exe" "$joc/config.exe"
    scrie_documente "$n" "$out/lansari/$n"
  done
  "$publicare" generate --folder "$out/lansari/1/joc" --versiune 1.0.0 --prima-lansare --reguli "$aici/reguli.txt" \
    --cheie "$cheie" >/dev/null
  "$publicare" generate --folder "$out/lansari/2/joc" --versiune 2.0.0 --reguli "$aici/reguli.txt" \
    --anterior "$out/lansari/1/manifest.json" --cheie "$cheie" >/dev/null
}

scrie_configurare() {  # OUTDIR PORT
  local out="$1" port="$2" utilizator=""
  # nginx drops its workers to "nobody" when started by root; they must still read OUTDIR.
  [ "$(id -u)" != 0 ] || utilizator="user root;"
  mkdir -p "$out/nginx/tmp"
  cat > "$out/nginx/nginx.conf" <<EOF
$utilizator
worker_processes 1;
pid $out/nginx/nginx.pid;
error_log $out/nginx/error.log warn;
events { worker_connections 64; }
http {
  access_log $out/nginx/access.log;
  client_body_temp_path $out/nginx/tmp/body;
  proxy_temp_path $out/nginx/tmp/proxy;
  fastcgi_temp_path $out/nginx/tmp/fastcgi;
  uwsgi_temp_path $out/nginx/tmp/uwsgi;
  scgi_temp_path $out/nginx/tmp/scgi;
  types { application/json json; text/plain txt; }
  default_type application/octet-stream;
  charset utf-8;
  charset_types application/json text/plain;
  gzip off;
  sendfile on;
  server {
    listen 127.0.0.1:$port;
    server_name localhost;
    location = /date/manifest.json { alias $out/publicat/manifest.json; }
    location = /date/manifest.json.sig { alias $out/publicat/manifest.json.sig; }
    location = /date/stare.json { alias $out/publicat/stare.json; }
    location = /date/noutati.json { alias $out/publicat/noutati.json; }
    location /date/ { alias $out/publicat/joc/; }
    location / { return 404; }
  }
}
EOF
}

opreste() {  # OUTDIR
  local out="$1" pid i
  if pid_viu "$out/nginx/ceas.pid" "$script"; then
    pid="$(cat "$out/nginx/ceas.pid")"
    # The timer runs in its own session: its group holds only the timer and its sleep.
    [ "$pid" = "${DEMO_CEAS_PROPRIU:-}" ] || kill -- "-$pid" 2>/dev/null || true
  fi
  rm -f "$out/nginx/ceas.pid"
  if pid_viu "$out/nginx/nginx.pid"; then
    pid="$(cat "$out/nginx/nginx.pid")"
    kill -QUIT "$pid" 2>/dev/null || true
    for i in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && kill -TERM "$pid" 2>/dev/null || true
  fi
  rm -f "$out/nginx/nginx.pid" "$out/nginx/port"
}

serveste() {  # OUTDIR RELEASE PORT
  local out lansare="$2" port="$3" i
  out="$(cd "$1" 2>/dev/null && pwd)" || moare "nu exista $1 (ruleaza intai build)"
  [ "$lansare" = 1 ] || [ "$lansare" = 2 ] || moare "lansarea trebuie sa fie 1 sau 2, nu $lansare"
  [[ "$port" =~ ^[0-9]+$ ]] && [ "$port" -ge 1024 ] && [ "$port" -le 65535 ] || moare "port gresit: $port"
  [[ "$durata" =~ ^[0-9]+$ ]] && [ "$durata" -gt 0 ] || moare "DEMO_DURATA gresit: $durata"
  [ -f "$out/lansari/$lansare/manifest.json" ] || moare "lansarea $lansare nu e construita in $out"

  # Publishing is one rename of a symbolic link: a request sees one release or the other.
  ln -sfn "lansari/$lansare" "$out/publicat.nou"
  mv -T "$out/publicat.nou" "$out/publicat"

  if ! pid_viu "$out/nginx/nginx.pid" || [ "$(cat "$out/nginx/port" 2>/dev/null)" != "$port" ]; then
    opreste "$out"
    scrie_configurare "$out" "$port"
    : > "$out/nginx/error.log"
    nginx -q -p "$out/nginx" -e "$out/nginx/error.log" -c "$out/nginx/nginx.conf" ||
      moare "nginx nu porneste: $(tail -n 3 "$out/nginx/error.log")"
    for i in $(seq 50); do pid_viu "$out/nginx/nginx.pid" && break; sleep 0.1; done
    pid_viu "$out/nginx/nginx.pid" || moare "nginx nu porneste: $(tail -n 3 "$out/nginx/error.log")"
    echo "$port" > "$out/nginx/port"
  fi
  # (Re)arm the timer that stops the server when nobody does.
  if pid_viu "$out/nginx/ceas.pid" "$script"; then kill -- "-$(cat "$out/nginx/ceas.pid")" 2>/dev/null || true; fi
  setsid bash -c 'sleep "$1"; DEMO_CEAS_PROPRIU=$$ exec "$2" stop "$3"' ceas "$durata" "$script" "$out" \
    </dev/null >/dev/null 2>&1 &
  echo $! > "$out/nginx/ceas.pid"
  echo "http://127.0.0.1:$port/date"
}

stare() {  # OUTDIR
  local out
  out="$(cd "$1" 2>/dev/null && pwd)" || exit 1
  pid_viu "$out/nginx/nginx.pid" || exit 1
  echo "$(basename "$(readlink "$out/publicat")") http://127.0.0.1:$(cat "$out/nginx/port")/date"
}

[ $# -ge 2 ] || utilizare
case "$1" in
  build) [ $# = 2 ] || utilizare; construieste "$2" ;;
  serve) [ $# = 3 ] || [ $# = 4 ] || utilizare; serveste "$2" "$3" "${4:-18080}" ;;
  stop) [ $# = 2 ] || utilizare; [ ! -d "$2" ] || opreste "$(cd "$2" && pwd)" ;;
  status) [ $# = 2 ] || utilizare; stare "$2" ;;
  *) utilizare ;;
esac
