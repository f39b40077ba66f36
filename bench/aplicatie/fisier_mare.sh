#!/usr/bin/env bash
# fisier_mare.sh [BUILD]
# One large file from nginx on loopback, in one run: `curl` writing it to a file followed by
# `sha256sum` of it, against the console front end (LansatorConsolaDemo.exe as LansatorConsola.exe
# under Wine, which trusts the build's test key), which digests while it receives. Prints each time,
# the console's rate and the ratio console / (curl + sha256sum) (goal: at most 1.25; the console's
# time includes Wine's start and the manifest). MIB (default 1024) is the file's size in MiB;
# REPETARI (default 2) runs each side that many times and keeps the best.
# Works in BUILD/bench-mare (removed at the end).
set -euo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$radacina/bench/aplicatie/comun.sh"
construieste_bench "${1:-}" LansatorConsolaDemo
mib="${MIB:-1024}" repetari="${REPETARI:-2}"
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

python3 - "$lucru" "$url" "$consola" "$radacina/scripts/wine-run.sh" "$prefix" "$repetari" <<'PY'
import json, os, shutil, subprocess, sys, time
lucru, url, consola, wine_run, prefix, repetari = sys.argv[1:7]
intrare = json.load(open(os.path.join(lucru, "date", "manifest.json")))["fisiere"][0]
mib = intrare["octeti"] / 1048576.0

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

curl_fisier, curl_total = min(curl() for _ in range(int(repetari)))
timp_consola = min(consola_() for _ in range(int(repetari)))
print("curl to a file: %.2f s (%.0f MiB/s)" % (curl_fisier, mib / curl_fisier))
print("curl + sha256sum: %.2f s" % curl_total)
print("console: %.2f s (%.0f MiB/s)" % (timp_consola, mib / timp_consola))
print("console / (curl + sha256sum): %.2f" % (timp_consola / curl_total))
PY
