#!/usr/bin/env bash
# depozit_fisiere_mici.sh [BUILD]
# A fresh install of FISIERE (default 2000) files of MARIME (default 4096) random bytes by the
# console front end (LansatorConsolaDemo.exe under Wine) from the content store that
# `publicare generate` writes, from a host that answers at once and from one that delays every
# answer by INTARZIERE (default 0.05 s); against the same release without the store (the per-file
# path) and curl.exe `--parallel --parallel-max 8` under the same Wine prefix (built at the
# prefix's width by curl_windows.sh), all at the delay, with native `curl` the same way beside
# them for reference.
# Prints each side's time (median of TURE, default 3) and requests, the store's requests beside
# the manifest, its signature and the index (goal: at most 20), and the store's time at the delay
# over its time at once (goal: at most 1.2). Works in BUILD/bench-depozit (removed at the end).
set -euo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$radacina/bench/aplicatie/comun.sh"
construieste_bench "${1:-}" LansatorConsolaDemo
construieste_curl_windows
nativ="${BUILD_NATIV:-$radacina/build/bench-nativ}"
[ -f "$nativ/build.ninja" ] || cmake -S "$radacina" -B "$nativ" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLANSATOR_TESTE=OFF -DLANSATOR_BENCH=OFF >/dev/null
cmake --build "$nativ" --target publicare >/dev/null
publicare="$(find "$nativ" -name publicare -type f -perm -u+x -print -quit)"
fisiere="${FISIERE:-2000}" marime="${MARIME:-4096}" intarziere="${INTARZIERE:-0.05}"
consola="$build/source/tools/Lansator/LansatorConsolaDemo.exe"
lucru="$build/bench-depozit"
rm -rf "$lucru"
mkdir -p "$lucru/date"

# The release under /date with its store; the same files under /fara with a manifest that names
# no store.
python3 "$radacina/bench/aplicatie/lansare_fisiere_mici.py" "$lucru" "$fisiere" "$marime" 100
rm "$lucru/date/manifest.json"
"$publicare" generate --folder "$lucru/date" --versiune 1 --prima-lansare --iesire "$lucru/manifest.json" \
  --depozit "$lucru/date/depozit" >"$lucru/publicare.log"
mv "$lucru/manifest.json" "$lucru/date/manifest.json"
semneaza_manifestul "$lucru"
mkdir -p "$lucru/fara/date"
for d in "$lucru"/date/d*; do ln -s "$d" "$lucru/fara/date/$(basename "$d")"; done
python3 - "$lucru/date/manifest.json" "$lucru/fara/date/manifest.json" <<'PY'
import json, sys
manifest = json.load(open(sys.argv[1]))
manifest.pop("depozit")
json.dump(manifest, open(sys.argv[2], "w"), indent=1, sort_keys=True)
PY
semneaza_manifestul "$lucru/fara"

# A host that waits as LUCRU/intarziere says before every answer and logs every path it serves.
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 - "$lucru" "$port" >"$lucru/server.log" 2>&1 <<'PY' &
import functools, http.server, os, sys, threading, time
lucru, port = sys.argv[1], int(sys.argv[2])
lacat = threading.Lock()
class Intarziat(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def do_GET(self):
        time.sleep(float(open(os.path.join(lucru, "intarziere")).read()))
        with lacat, open(os.path.join(lucru, "cereri.log"), "a") as jurnal:
            jurnal.write(self.path + "\n")
        super().do_GET()
    def log_message(self, *argumente):
        pass
http.server.ThreadingHTTPServer.daemon_threads = True
http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(Intarziat, directory=lucru)).serve_forever()
PY
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; rm -rf "$lucru"' EXIT
echo 0 >"$lucru/intarziere"
for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
"$radacina/scripts/wine-run.sh" "$prefix" "$consola" --ajutor >/dev/null 2>&1 || true  # the prefix, made once

PYTHONPATH="$radacina/bench/aplicatie" \
python3 - "$lucru" "http://127.0.0.1:$port" "$consola" "$radacina/scripts/wine-run.sh" "$prefix" "$curl_windows" \
  "$intarziere" <<'PY'
import json, os, shutil, statistics, subprocess, sys, time
from curl_laturi import Laturi
lucru, gazda, consola, wine_run, prefix, curl_windows, intarziere = sys.argv[1:8]
ture = int(os.environ.get("TURE", "3"))
lista = json.load(open(os.path.join(lucru, "date", "manifest.json")))["fisiere"]
print("release: %d files, %d bytes; store: %s" % (len(lista), sum(i["octeti"] for i in lista),
                                                 open(os.path.join(lucru, "publicare.log")).read().strip()[-300:]))
print("load average (1 min) at the start: %.2f" % os.getloadavg()[0])
laturi_curl = Laturi(lucru, gazda + "/date", lista, wine_run, prefix, curl_windows)
jurnal = os.path.join(lucru, "cereri.log")

def intarzie(secunde):
    open(os.path.join(lucru, "intarziere"), "w").write(secunde)

def cereri():
    if not os.path.exists(jurnal):
        return []
    randuri = open(jurnal).read().split()
    os.remove(jurnal)
    return randuri

def consola_la(baza):
    joc = os.path.join(lucru, "joc")
    shutil.rmtree(joc, ignore_errors=True)
    os.makedirs(joc)
    shutil.copy(consola, os.path.join(joc, "LansatorConsola.exe"))
    inceput = time.monotonic()
    proces = subprocess.run([wine_run, prefix, "LansatorConsola.exe", "--url-actualizare", gazda + baza],
                            cwd=joc, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    timp = time.monotonic() - inceput
    if proces.returncode != 0:
        sys.exit("console front end ended with %d:\n%s" % (proces.returncode, proces.stdout[-2000:]))
    for intrare in lista:
        if os.path.getsize(os.path.join(joc, intrare["cale"])) != intrare["octeti"]:
            sys.exit("wrong size: " + intrare["cale"])
    return timp

laturi = [("store, host at 0 ms", "0", lambda: consola_la("/date")),
          ("store, host at %s s" % intarziere, intarziere, lambda: consola_la("/date")),
          ("per-file path, host at %s s" % intarziere, intarziere, lambda: consola_la("/fara/date")),
          ("curl.exe --parallel --parallel-max 8, host at %s s" % intarziere, intarziere,
           lambda: laturi_curl.exe("--parallel", "--parallel-max", "8")),
          ("native curl --parallel --parallel-max 8 (reference, not under Wine), host at %s s" % intarziere,
           intarziere, lambda: laturi_curl.nativ("--parallel", "--parallel-max", "8"))]
if subprocess.run([wine_run, prefix, curl_windows, "--version"], stdout=subprocess.DEVNULL,
                  stderr=subprocess.DEVNULL).returncode != 0:
    print("curl.exe cannot run in %s: its side is left out" % prefix)
    laturi.pop(3)
timpi = {nume: [] for nume, _, _ in laturi}
numarate = {}
cereri()
for tura in range(ture):
    for nume, secunde, latura in laturi:
        intarzie(secunde)
        timpi[nume].append(latura())
        numarate[nume] = cereri()
mediane = {nume: statistics.median(t) for nume, t in timpi.items()}
for nume, _, _ in laturi:
    print("%s: %.2f s (median of %s), %d requests" % (
        nume, mediane[nume], ", ".join("%.2f" % t for t in timpi[nume]), len(numarate[nume])))
magazin = numarate["store, host at %s s" % intarziere]
altele = [c for c in magazin if not (c.endswith("/manifest.json") or c.endswith("/manifest.json.sig")
                                     or "/depozit/index/" in c)]
print("store: %d requests beside the manifest, its signature and the index (goal: at most 20): %s" % (
    len(altele), ", ".join(sorted(set(c.rsplit("/", 2)[-2] for c in altele)))))
print("store at %s s / store at 0 ms: %.2f (goal: at most 1.2)" % (
    intarziere, mediane["store, host at %s s" % intarziere] / mediane["store, host at 0 ms"]))
print("load average (1 min) at the end: %.2f" % os.getloadavg()[0])
PY
