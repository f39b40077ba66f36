#!/usr/bin/env bash
# fisier_mare.sh [BUILD]
# One large file from nginx on loopback, in one run, the sides taking turns REPETARI times:
#  - curl.exe (Windows at the prefix's width, built from Debian's sources by curl_windows.sh)
#    writing it to a file, under the same Wine prefix as the console;
#  - native `curl` writing it to a file, and the same followed by `sha256sum` of it;
#  - the console front end (LansatorConsolaDemo.exe as LansatorConsola.exe under Wine, which
#    trusts the build's test key), which digests while it receives.
# Prints the median of each time with the rates and the load average, then the ratios console /
# (curl + sha256sum) and, last, console / curl.exe (goal: at most 1.0). Both Wine sides include
# Wine's start, the console's also the manifest. MIB (default 1024) is the file's size in MiB;
# REPETARI (default 3) is the number of turns.
# Works in BUILD/bench-mare (removed at the end).
set -euo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$radacina/bench/aplicatie/comun.sh"
construieste_bench "${1:-}" LansatorConsolaDemo
construieste_curl_windows
mib="${MIB:-1024}" repetari="${REPETARI:-3}"
consola="$build/source/tools/Lansator/LansatorConsolaDemo.exe"
lucru="$build/bench-mare"
rm -rf "$lucru"
mkdir -p "$lucru/date"

# The release: one file of random bytes and its manifest signed with the build's test key.
python3 - "$lucru" "$mib" <<'PY'
import hashlib, json, os, sys
lucru, mib = sys.argv[1], int(sys.argv[2])
h = hashlib.sha256()
with open(os.path.join(lucru, "date", "mare.bin"), "wb") as f:
    for _ in range(mib):
        bloc = os.urandom(1 << 20)
        f.write(bloc)
        h.update(bloc)
json.dump({"versiune": "1", "fisiere": [{"cale": "mare.bin", "octeti": mib << 20, "sha256": h.hexdigest()}]},
          open(os.path.join(lucru, "date", "manifest.json"), "w"))
PY
semneaza_manifestul "$lucru"
porneste_nginx "$lucru"
url="http://127.0.0.1:$port/date"
"$radacina/scripts/wine-run.sh" "$prefix" "$consola" --ajutor >/dev/null 2>&1 || true  # the prefix, made once

python3 - "$lucru" "$url" "$consola" "$radacina/scripts/wine-run.sh" "$prefix" "$repetari" "$curl_windows" <<'PY'
import json, os, shutil, statistics, subprocess, sys, time
lucru, url, consola, wine_run, prefix, repetari, curl_windows = sys.argv[1:8]
intrare = json.load(open(os.path.join(lucru, "date", "manifest.json")))["fisiere"][0]
mib = intrare["octeti"] / 1048576.0
sarcini = [os.getloadavg()[0]]

def curl():
    tinta = os.path.join(lucru, "curl.bin")
    inceput = time.monotonic()
    subprocess.run(["curl", "-sS", "--fail", "-o", tinta, url + "/mare.bin"], check=True)
    timp_fisier = time.monotonic() - inceput
    rezumat = subprocess.run(["sha256sum", tinta], check=True, stdout=subprocess.PIPE, text=True).stdout.split()[0]
    timp = time.monotonic() - inceput
    os.remove(tinta)
    if rezumat != intrare["sha256"]:
        sys.exit("curl: wrong digest")
    return timp_fisier, timp

def curl_exe():
    tinta = os.path.join(lucru, "curl-wine.bin")
    inceput = time.monotonic()
    subprocess.run([wine_run, prefix, curl_windows, "-sS", "--fail", "-o", "curl-wine.bin", url + "/mare.bin"],
                   cwd=lucru, check=True)
    timp = time.monotonic() - inceput
    if os.path.getsize(tinta) != intrare["octeti"]:
        sys.exit("curl.exe: wrong size")
    os.remove(tinta)
    return timp

def consola_():
    joc = os.path.join(lucru, "joc")
    shutil.rmtree(joc, ignore_errors=True)
    os.makedirs(joc)
    shutil.copy(consola, os.path.join(joc, "LansatorConsola.exe"))
    inceput = time.monotonic()
    proces = subprocess.run([wine_run, prefix, "LansatorConsola.exe", "--url-actualizare", url],
                            cwd=joc, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    timp = time.monotonic() - inceput
    if proces.returncode != 0:
        sys.exit("console front end ended with %d:\n%s" % (proces.returncode, proces.stdout[-2000:]))
    stare = json.load(open(os.path.join(joc, "stare_descarcare.json")))
    if not stare["complet"] or os.path.getsize(os.path.join(joc, "mare.bin")) != intrare["octeti"]:
        sys.exit("console: file or state incomplete")
    shutil.rmtree(joc)
    return timp

# Turns, so that a change in the machine's load falls on every side.
curl_fisier, curl_total, timpi_exe, timpi_consola = [], [], [], []
for _ in range(int(repetari)):
    timp_fisier, timp = curl()
    curl_fisier.append(timp_fisier)
    curl_total.append(timp)
    timpi_exe.append(curl_exe())
    timpi_consola.append(consola_())
    sarcini.append(os.getloadavg()[0])
def sir(timpi):
    return " ".join("%.2f" % t for t in timpi)
timp_fisier, timp_total = statistics.median(curl_fisier), statistics.median(curl_total)
timp_exe, timp_consola = statistics.median(timpi_exe), statistics.median(timpi_consola)
print("medians of %s turns; load average (1 min) at the start and after each turn: %s" % (repetari, sir(sarcini)))
print("curl to a file: %.2f s (%.0f MiB/s; turns %s)" % (timp_fisier, mib / timp_fisier, sir(curl_fisier)))
print("curl + sha256sum: %.2f s (turns %s)" % (timp_total, sir(curl_total)))
print("curl.exe under the same Wine, to a file: %.2f s (%.0f MiB/s; turns %s)"
      % (timp_exe, mib / timp_exe, sir(timpi_exe)))
print("console: %.2f s (%.0f MiB/s; turns %s)" % (timp_consola, mib / timp_consola, sir(timpi_consola)))
print("console / (curl + sha256sum): %.2f" % (timp_consola / timp_total))
print("console / curl.exe: %.2f" % (timp_consola / timp_exe))
PY
