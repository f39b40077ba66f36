#!/usr/bin/env bash
# fisiere_mici_departe.sh [BUILD]
# A fresh install of many small files from a distant host (each answer delayed), in one run:
# the console front end (LansatorConsolaDemo.exe as LansatorConsola.exe under Wine, which trusts
# the build's test key) with its default number of transfers, with 1 and with 8, against
# curl.exe (Windows at the prefix's width, built from Debian's sources by curl_windows.sh) under
# the same Wine prefix, `--parallel --parallel-max 4` and 8, fetching the same URLs into files, and native
# `curl --parallel --parallel-max 8`. Prints each time, the load average, and the ratios console /
# curl.exe at the same number of transfers (goal: at most 1.0) and console / native curl (both
# Wine sides include Wine's start), each the median of TURE (default 3) turns. FISIERE (default
# 200), MARIME (default 4096 bytes) and INTARZIERE (default 0.05 s per answer).
# Works in BUILD/bench-departe (removed at the end).
set -euo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$radacina/bench/aplicatie/comun.sh"
construieste_bench "${1:-}" LansatorConsolaDemo
construieste_curl_windows
fisiere="${FISIERE:-200}" marime="${MARIME:-4096}" intarziere="${INTARZIERE:-0.05}"
consola="$build/source/tools/Lansator/LansatorConsolaDemo.exe"
lucru="$build/bench-departe"
rm -rf "$lucru"
mkdir -p "$lucru/date"

# The release: d<NN>/f<NNNNN>.bin, random bytes, and its manifest signed with the build's test key.
python3 "$radacina/bench/aplicatie/lansare_fisiere_mici.py" "$lucru" "$fisiere" "$marime" 100
semneaza_manifestul "$lucru"

# A host that waits before every answer, one thread per connection, keep-alive.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 - "$lucru" "$port" "$intarziere" >"$lucru/server.log" 2>&1 <<'PY' &
import functools, http.server, sys, time
lucru, port, intarziere = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
class Intarziat(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def do_GET(self):
        time.sleep(intarziere)
        super().do_GET()
    def log_message(self, *argumente):
        pass
http.server.ThreadingHTTPServer.daemon_threads = True
http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Intarziat, directory=lucru)).serve_forever()
PY
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; rm -rf "$lucru"' EXIT
for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
url="http://127.0.0.1:$port/date"
"$radacina/scripts/wine-run.sh" "$prefix" "$consola" --ajutor >/dev/null 2>&1 || true  # the prefix, made once

PYTHONPATH="$radacina/bench/aplicatie" \
python3 - "$lucru" "$url" "$consola" "$radacina/scripts/wine-run.sh" "$prefix" "$curl_windows" <<'PY'
import json, os, shutil, statistics, subprocess, sys, time
from curl_laturi import Laturi
lucru, url, consola, wine_run, prefix, curl_windows = sys.argv[1:7]
ture = int(os.environ.get("TURE", "3"))
lista = json.load(open(os.path.join(lucru, "date", "manifest.json")))["fisiere"]
print("load average (1 min) at the start: %.2f" % os.getloadavg()[0])

laturi_curl = Laturi(lucru, url, lista, wine_run, prefix, curl_windows)

def consola_cu(*optiuni):
    joc = os.path.join(lucru, "joc")
    shutil.rmtree(joc, ignore_errors=True)
    os.makedirs(joc)
    shutil.copy(consola, os.path.join(joc, "LansatorConsola.exe"))
    inceput = time.monotonic()
    proces = subprocess.run([wine_run, prefix, "LansatorConsola.exe", "--url-actualizare", url] + list(optiuni),
                            cwd=joc, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    timp = time.monotonic() - inceput
    if proces.returncode != 0:
        sys.exit("console front end ended with %d:\n%s" % (proces.returncode, proces.stdout[-2000:]))
    stare = json.load(open(os.path.join(joc, "stare_descarcare.json")))
    if not stare["complet"] or len(stare["fisiere"]) != len(lista):
        sys.exit("state incomplete")
    for intrare in lista:
        if os.path.getsize(os.path.join(joc, intrare["cale"])) != intrare["octeti"]:
            sys.exit("wrong size: " + intrare["cale"])
    return timp

# Every side once a turn, in the same order; the medians are compared.
laturi = [("curl --parallel --parallel-max 8", lambda: laturi_curl.nativ("--parallel", "--parallel-max", "8")),
          ("curl.exe under the same Wine, --parallel --parallel-max 4",
           lambda: laturi_curl.exe("--parallel", "--parallel-max", "4")),
          ("curl.exe under the same Wine, --parallel --parallel-max 8",
           lambda: laturi_curl.exe("--parallel", "--parallel-max", "8")),
          ("console, default transfers", lambda: consola_cu()),
          ("console, 1 transfer", lambda: consola_cu("--transferuri", "1")),
          ("console, 8 transfers", lambda: consola_cu("--transferuri", "8"))]
timpi = {nume: [] for nume, _ in laturi}
for tura in range(ture):
    for nume, latura in laturi:
        timpi[nume].append(latura())
mediane = {nume: statistics.median(t) for nume, t in timpi.items()}
for nume, _ in laturi:
    print("%s: %.2f s (median of %s)" % (nume, mediane[nume], ", ".join("%.2f" % t for t in timpi[nume])))
print("load average (1 min) at the end: %.2f" % os.getloadavg()[0])
timp_curl = mediane["curl --parallel --parallel-max 8"]
for nume, paralele in (("console, default transfers", 4), ("console, 8 transfers", 8)):
    print("%s / curl: %.2f" % (nume, mediane[nume] / timp_curl))
    print("%s / curl.exe --parallel-max %d: %.2f" % (
        nume, paralele, mediane[nume] / mediane["curl.exe under the same Wine, --parallel --parallel-max %d" % paralele]))
PY
