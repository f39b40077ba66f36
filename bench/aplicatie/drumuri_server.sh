#!/usr/bin/env bash
# drumuri_server.sh [BUILD]
# Round trips to the Wine server per file of a fresh install of small files: the console front
# end and curl.exe (one connection, one file after another) each install FISIERE (default 1000)
# and then twice as many files of 4 KiB from nginx on loopback under WINEDEBUG=+server; the
# difference between the two runs, divided by FISIERE, is the cost of one file, free of Wine's
# start and of the prefix's own processes. Prints the total per file and the requests that make
# most of it.
set -euo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$radacina/bench/aplicatie/comun.sh"
construieste_bench "${1:-}" LansatorConsolaDemo
construieste_curl_windows
fisiere="${FISIERE:-1000}"
consola="$build/source/tools/Lansator/LansatorConsolaDemo.exe"
lucru="$build/bench-drumuri"
rm -rf "$lucru"
mkdir -p "$lucru"

# Two releases, served as date/ (FISIERE files) and mare/ (twice as many).
python3 "$radacina/bench/aplicatie/lansare_fisiere_mici.py" "$lucru/dublu" "$((fisiere * 2))" 4096 1000
mv "$lucru/dublu/date" "$lucru/mare"
python3 "$radacina/bench/aplicatie/lansare_fisiere_mici.py" "$lucru" "$fisiere" 4096 1000
for dosar in date mare; do
  openssl dgst -sha256 -sign "$build/cheie-test/privee.pem" -out "$lucru/$dosar/manifest.json.sig" \
    "$lucru/$dosar/manifest.json"
done
porneste_nginx "$lucru"
"$radacina/scripts/wine-run.sh" "$prefix" "$consola" --versiune >/dev/null 2>&1 || true  # the prefix, made once
export WINEPREFIX="$prefix"
wineserver=/usr/lib/wine/wineserver64  # the server of 64-bit Wine, as wine-run.sh picks it
[ -x "$wineserver" ] || wineserver="$(command -v wineserver)"

# urma NUME PROGRAM ARGS...: runs PROGRAM in LUCRU/NUME on a wine server started for it alone,
# which writes every request it gets to LUCRU/NUME.urma.
urma() {
  local nume="$1"
  shift
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -w 2>/dev/null || true
  rm -rf "${lucru:?}/$nume"
  mkdir -p "$lucru/$nume"
  cp "$consola" "$lucru/$nume/LansatorConsola.exe"
  "$wineserver" -f -d1 -p5 2>"$lucru/$nume.urma" &
  local server=$!
  sleep 0.5
  (cd "$lucru/$nume" && "$radacina/scripts/wine-run.sh" "$prefix" "$@" >"$lucru/$nume.iesire" 2>&1) ||
    { tail -n 5 "$lucru/$nume.iesire" >&2; return 1; }
  "$wineserver" -k 2>/dev/null || true
  wait "$server" || true
}

for n in 1 2; do
  dosar=$([ "$n" = 1 ] && echo date || echo mare)
  urma "consola$n" LansatorConsola.exe --url-actualizare "http://$adresa/$dosar"
  python3 - "$lucru/$dosar/manifest.json" "http://$adresa/$dosar" > "$lucru/curl$n.cfg" <<'PY'
import json, sys
for intrare in json.load(open(sys.argv[1]))["fisiere"]:
    print('url = "%s/%s"\noutput = "descarcat/%s"' % (sys.argv[2], intrare["cale"], intrare["cale"]))
PY
  cp "$lucru/curl$n.cfg" "$lucru/curl.cfg"
  urma "curl$n" "$curl_windows" -sS --fail --create-dirs -K "Z:$lucru/curl.cfg"
done

python3 - "$lucru" "$fisiere" <<'PY'
import collections, os, re, sys
lucru, n = sys.argv[1], int(sys.argv[2])
cerere = re.compile(r"^[0-9a-f]{4}: ([a-z_]+)\((?!\) = )")  # requests, not their replies
def numara(nume):
    c = collections.Counter()
    for linie in open(os.path.join(lucru, nume + ".urma"), errors="replace"):
        m = cerere.match(linie)
        if m:
            c[m.group(1)] += 1
    return c
for program in ("consola", "curl"):
    unu, doi = numara(program + "1"), numara(program + "2")
    diferenta = {k: (doi[k] - unu[k]) / n for k in set(unu) | set(doi)}
    total = sum(diferenta.values())
    print("%s: %.1f round trips to the Wine server per file" % (
        "console front end" if program == "consola" else "curl.exe", total))
    for k, v in sorted(diferenta.items(), key=lambda kv: -kv[1])[:12]:
        if v >= 0.05:
            print("  %-28s %6.2f" % (k, v))
PY
