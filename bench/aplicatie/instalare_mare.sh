#!/usr/bin/env bash
# instalare_mare.sh [BUILD]
# A fresh install of many small files from nginx on loopback, in one run:
#  1. the console front end (LansatorConsola.exe under Wine) against curl.exe (Windows, at the
#     prefix's width, built from Debian's sources by curl_windows.sh) under the same Wine prefix and native curl,
#     each fetching the same URLs into files one after another on one connection, taking turns
#     TURE (default 3) times (goal: the medians at most 1.0 x curl.exe), the load average, the time per file of each thousand (goal: the last at
#     most 1.5 x the first) and the launcher's peak memory,
#     then the floor the platform sets under Wine (bench_http_cereri_mici): the same requests
#     through our client and through a bare WinHTTP loop, and the files' write and rename alone;
#  2. the cost of the flushes (bench_aplicatie_golire): the same 20,000 files, then one file of
#     1 GiB, each installed with and without flushes (goals: at most 10 % and 3 %).
# FISIERE (default 20000) and MARIME (default 4096 bytes) size measurement 1; FARA_MARE=1 skips the
# 1 GiB file and FARA_MICI=1 the small files in measurement 2; REPETARI (default 3) is the number of installs of each kind in measurement 2; DOAR_GOLIRE=1
# runs measurement 2 alone; TRANSFERURI=N runs the console of measurement 1 with --transferuri N.
# Works in BUILD/bench-instalare (removed at the end).
set -euo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$radacina/bench/aplicatie/comun.sh"
construieste_bench "${1:-}" LansatorConsolaDemo bench_aplicatie_golire bench_http_cereri_mici
construieste_curl_windows
fisiere="${FISIERE:-20000}" marime="${MARIME:-4096}"
# The demo build of the console trusts the test key the release below is signed with.
consola="$build/source/tools/Lansator/LansatorConsolaDemo.exe"
golire="$(find "$build/bench" -name bench_aplicatie_golire.exe -print -quit)"
cereri="$(find "$build/bench" -name bench_http_cereri_mici.exe -print -quit)"
lucru="$build/bench-instalare"
rm -rf "$lucru"
mkdir -p "$lucru/date" "$lucru/mare"

# The release: d<NN>/f<NNNNN>.bin, random bytes, and its manifest signed with the build's test key.
python3 "$radacina/bench/aplicatie/lansare_fisiere_mici.py" "$lucru" "$fisiere" "$marime" 1000
semneaza_manifestul "$lucru"
porneste_nginx "$lucru"
url="http://$adresa/date"
"$radacina/scripts/wine-run.sh" "$prefix" "$golire" >/dev/null 2>&1 || true  # the prefix, made once

if [ "${DOAR_GOLIRE:-0}" != 1 ]; then
echo "== 1. $fisiere files of $marime bytes: console front end against curl"
PYTHONPATH="$radacina/bench/aplicatie" \
python3 - "$lucru" "$url" "$fisiere" "$consola" "$radacina/scripts/wine-run.sh" "$prefix" "${TRANSFERURI:-}" \
  "$curl_windows" <<'PY'
import json, os, re, shutil, subprocess, sys, threading, time
from curl_laturi import Laturi
lucru, url, n, consola, wine_run, prefix, transferuri, curl_windows = sys.argv[1:9]
n = int(n)
lista = json.load(open(os.path.join(lucru, "date", "manifest.json")))["fisiere"]
sarcina_inceput = os.getloadavg()[0]

import statistics
ture = int(os.environ.get("TURE", "3"))

# curl and curl.exe: the same URLs into files, in order, from one config file, on one connection.
laturi_curl = Laturi(lucru, url, lista, wine_run, prefix, curl_windows)

# The console front end in a fresh folder; every output line is stamped, and the launcher's
# peak resident memory is read from /proc while it runs. Returns its time, the moment each file
# index was first the current one, and the peak.
def ruleaza_consola():
    joc = os.path.join(lucru, "joc")
    shutil.rmtree(joc, ignore_errors=True)
    os.makedirs(joc)
    shutil.copy(consola, os.path.join(joc, "LansatorConsola.exe"))
    varf = [0]
    gata = threading.Event()
    def masoara():
        while not gata.is_set():
            for pid in os.listdir("/proc"):
                if not pid.isdigit():
                    continue
                try:
                    # Wine names the process after the program; its shell wrappers only carry it as an argument.
                    if not open("/proc/%s/comm" % pid).read().startswith("LansatorConsol") or \
                            os.path.realpath("/proc/%s/cwd" % pid) != os.path.realpath(joc):
                        continue
                    for linie in open("/proc/%s/status" % pid):
                        if linie.startswith("VmHWM:"):
                            varf[0] = max(varf[0], int(linie.split()[1]))
                except OSError:
                    pass
            time.sleep(0.2)
    fir = threading.Thread(target=masoara)
    fir.start()
    inceput = time.monotonic()
    proces = subprocess.Popen([wine_run, prefix, "LansatorConsola.exe", "--url-actualizare", url] +
                              (["--transferuri", transferuri] if transferuri else []), cwd=joc,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    momente = {}
    for linie in proces.stdout:
        m = re.search(r"f(\d{5})\.bin", linie)
        if m:
            momente.setdefault(int(m.group(1)), time.monotonic() - inceput)
    cod = proces.wait()
    timp = time.monotonic() - inceput
    gata.set()
    fir.join()
    if cod != 0:
        sys.exit("console front end ended with %d" % cod)
    for intrare in lista:
        if not os.path.isfile(os.path.join(joc, intrare["cale"])):
            sys.exit("missing " + intrare["cale"])
    stare = json.load(open(os.path.join(joc, "stare_descarcare.json")))
    if not stare["complet"] or len(stare["fisiere"]) != n:
        sys.exit("state incomplete")
    return timp, momente, varf[0]

# The sides take turns; the medians are compared.
timpi_curl, timpi_exe, timpi_consola, varfuri = [], [], [], []
for tura in range(ture):
    timpi_curl.append(laturi_curl.nativ())
    timpi_exe.append(laturi_curl.exe())
    timp, momente, varf = ruleaza_consola()
    timpi_consola.append(timp)
    varfuri.append(varf)
    print("turn %d: curl %.2f s, curl.exe %.2f s, console %.2f s" % (tura + 1, timpi_curl[-1], timpi_exe[-1], timp))
timp_curl = statistics.median(timpi_curl)
timp_exe = statistics.median(timpi_exe)
timp_consola = statistics.median(timpi_consola)
varf = max(varfuri)

# The pace within the last turn.
indecsi = sorted(momente)
def moment(k):  # when the file numbered k (or the first after it) became the current one
    for i in indecsi:
        if i >= k:
            return momente[i]
    return timp
mii = n // 1000
pe_mie = [(moment((k + 1) * 1000) - moment(k * 1000)) if k + 1 < mii else timp - moment(k * 1000)
          for k in range(mii)]
print("load average (1 min) at the start and at the end: %.2f %.2f" % (sarcina_inceput, os.getloadavg()[0]))
print("curl:    %.2f s" % timp_curl)
print("curl.exe under the same Wine: %.2f s" % timp_exe)
print("console: %.2f s (last turn: first file after %.2f s: Wine start, manifest, check)" % (timp_consola, moment(0)))
print("time per thousand files (s):", " ".join("%.2f" % t for t in pe_mie))
print("peak memory of LansatorConsola.exe: %.1f MiB" % (varf / 1024.0))
print("last thousand / first thousand: %.2f" % (pe_mie[-1] / pe_mie[0]))
print("console / curl: %.2f" % (timp_consola / timp_curl))
print("console / curl.exe: %.2f" % (timp_consola / timp_exe))
PY
echo "-- the same files, one cost at a time, on the platform's own calls under Wine:"
python3 -c 'import json, sys; print("\n".join(sys.argv[2] + "/" + i["cale"] for i in json.load(open(sys.argv[1]))["fisiere"]))' \
  "$lucru/date/manifest.json" "$url" > "$lucru/urluri.txt"
"$radacina/scripts/wine-run.sh" "$prefix" "$cereri" "Z:$lucru/urluri.txt" "Z:$lucru/cereri" 2>&1 | tr -d '\r'
fi

echo "== 2. the cost of the flushes"
if [ "${FARA_MICI:-0}" != 1 ]; then
  "$radacina/scripts/wine-run.sh" "$prefix" "$golire" "Z:$lucru/date/manifest.json" "$url" "$adresa" \
    "Z:$lucru/golire" "${REPETARI:-3}" 2>&1 | tr -d '\r'
fi
if [ "${FARA_MARE:-0}" != 1 ]; then
  python3 - "$lucru" <<'PY'
import hashlib, json, os, sys
lucru = sys.argv[1]
bloc = os.urandom(1 << 20)
h = hashlib.sha256()
with open(os.path.join(lucru, "mare", "mare.bin"), "wb") as f:
    for _ in range(1024):
        f.write(bloc)
        h.update(bloc)
json.dump({"versiune": "1", "fisiere": [{"cale": "mare.bin", "octeti": 1 << 30, "sha256": h.hexdigest()}]},
          open(os.path.join(lucru, "mare", "manifest.json"), "w"))
PY
  "$radacina/scripts/wine-run.sh" "$prefix" "$golire" "Z:$lucru/mare/manifest.json" "http://$adresa/mare" \
    "$adresa" "Z:$lucru/golire" "${REPETARI:-3}" 2>&1 | tr -d '\r'
fi
