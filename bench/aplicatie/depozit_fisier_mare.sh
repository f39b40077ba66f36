#!/usr/bin/env bash
# depozit_fisier_mare.sh [BUILD]
# Where nothing compresses: a fresh install of MIB (default 1024) MiB of random bytes, in one file
# or cut into FISIERE (default 1) files of equal size, by the console front end (LansatorConsolaDemo.exe under Wine) from nginx on loopback, through
# the content store that `publicare generate` writes and through the per-file path (the same
# release, its manifest naming no store), the sides taking turns TURE (default 3) times.
# Prints each side's median time and its peak memory (VmHWM of the console's Wine process, read
# from /proc every 50 ms; VmPeak beside it), then store / per-file (goal: at most 1.05) and the
# store's peak at MIB against its peak at MIB/4 (goal: flat, not growing with the file).
# Works in BUILD/bench-depozit-mare (removed at the end).
set -euo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$radacina/bench/aplicatie/comun.sh"
construieste_bench "${1:-}" LansatorConsolaDemo
nativ="${BUILD_NATIV:-$radacina/build/bench-nativ}"
[ -f "$nativ/build.ninja" ] || cmake -S "$radacina" -B "$nativ" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLANSATOR_TESTE=OFF -DLANSATOR_BENCH=OFF >/dev/null
cmake --build "$nativ" --target publicare >/dev/null
publicare="$(find "$nativ" -name publicare -type f -perm -u+x -print -quit)"
mib="${MIB:-1024}" fisiere="${FISIERE:-1}"
consola="$build/source/tools/Lansator/LansatorConsolaDemo.exe"
lucru="$build/bench-depozit-mare"
rm -rf "$lucru"
mkdir -p "$lucru"

# publica DOSAR MIB: DOSAR/date holds MIB MiB of random bytes in FISIERE files with its store and
# a signed manifest; DOSAR/mare the same files with a signed manifest that names no store.
publica() {
  local dosar="$1" i
  mkdir -p "$dosar/date" "$dosar/mare"
  for ((i = 0; i < fisiere; i++)); do
    head -c "$((($2 << 20) / fisiere))" /dev/urandom >"$dosar/date/mare$i.bin"
    ln "$dosar/date/mare$i.bin" "$dosar/mare/mare$i.bin"
  done
  "$publicare" generate --folder "$dosar/date" --versiune 1 --prima-lansare --iesire "$dosar/manifest.json" \
    --depozit "$dosar/date/depozit" >"$dosar/publicare.log"
  mv "$dosar/manifest.json" "$dosar/date/manifest.json"
  semneaza_manifestul "$dosar"
  python3 - "$dosar/date/manifest.json" "$dosar/mare/manifest.json" <<'PY'
import json, sys
manifest = json.load(open(sys.argv[1]))
manifest.pop("depozit")
json.dump(manifest, open(sys.argv[2], "w"), indent=1, sort_keys=True)
PY
  openssl dgst -sha256 -sign "$build/cheie-test/privee.pem" -out "$dosar/mare/manifest.json.sig" \
    "$dosar/mare/manifest.json"
}
publica "$lucru" "$mib"
publica "$lucru/sfert" "$((mib / 4))"
porneste_nginx "$lucru"
"$radacina/scripts/wine-run.sh" "$prefix" "$consola" --ajutor >/dev/null 2>&1 || true  # the prefix, made once

python3 - "$lucru" "http://127.0.0.1:$port" "$consola" "$radacina/scripts/wine-run.sh" "$prefix" <<'PY'
import json, os, shutil, statistics, subprocess, sys, threading, time
lucru, gazda, consola, wine_run, prefix = sys.argv[1:6]
ture = int(os.environ.get("TURE", "3"))
print("store: " + open(os.path.join(lucru, "publicare.log")).read().strip()[-400:])
sarcini = [os.getloadavg()[0]]

def memorie(pid):
    """VmHWM and VmPeak (KiB) of a process, or None once it has gone."""
    try:
        campuri = dict(r.split(":", 1) for r in open("/proc/%d/status" % pid).read().splitlines() if ":" in r)
        return int(campuri["VmHWM"].split()[0]), int(campuri["VmPeak"].split()[0])
    except (OSError, KeyError, ValueError):
        return None

def urmareste(gata, varf):
    """Keeps in varf the highest VmHWM and VmPeak of every process that runs LansatorConsola.exe."""
    while not gata.is_set():
        for nume in os.listdir("/proc"):
            if not nume.isdigit():
                continue
            try:
                linie = open("/proc/%s/cmdline" % nume, "rb").read()
            except OSError:
                continue
            if b"LansatorConsola.exe" not in linie or b"wine-run" in linie:
                continue
            m = memorie(int(nume))
            if m:
                varf[0], varf[1] = max(varf[0], m[0]), max(varf[1], m[1])
        time.sleep(0.05)

def consola_la(baza, sursa):
    joc = os.path.join(lucru, "joc")
    shutil.rmtree(joc, ignore_errors=True)
    os.makedirs(joc)
    shutil.copy(consola, os.path.join(joc, "LansatorConsola.exe"))
    gata, varf = threading.Event(), [0, 0]
    fir = threading.Thread(target=urmareste, args=(gata, varf))
    fir.start()
    inceput = time.monotonic()
    proces = subprocess.run([wine_run, prefix, "LansatorConsola.exe", "--url-actualizare", gazda + baza],
                            cwd=joc, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    timp = time.monotonic() - inceput
    gata.set()
    fir.join()
    if proces.returncode != 0:
        sys.exit("console front end ended with %d:\n%s" % (proces.returncode, proces.stdout[-2000:]))
    for intrare in json.load(open(os.path.join(sursa, "date", "manifest.json")))["fisiere"]:
        if os.path.getsize(os.path.join(joc, intrare["cale"])) != intrare["octeti"]:
            sys.exit("wrong size: " + intrare["cale"])
    jurnal = [r for r in proces.stdout.splitlines() if "depozit" in r]
    shutil.rmtree(joc)
    return timp, varf[0], varf[1], jurnal

laturi = [("store", "/date", lucru), ("per-file path", "/mare", lucru),
          ("store, a quarter of the size", "/sfert/date", os.path.join(lucru, "sfert")),
          ("per-file path, a quarter of the size", "/sfert/mare", os.path.join(lucru, "sfert"))]
masuri = {nume: [] for nume, _, _ in laturi}
for _ in range(ture):
    for nume, baza, dosar in laturi:
        masuri[nume].append(consola_la(baza, dosar))
    sarcini.append(os.getloadavg()[0])
print("load average (1 min) at the start and after each turn: " + " ".join("%.2f" % s for s in sarcini))
mediane = {}
for nume, _, _ in laturi:
    timpi = [m[0] for m in masuri[nume]]
    mediane[nume] = statistics.median(timpi)
    print("%s: %.2f s (median of %s), peak resident %.1f MiB, peak virtual %.1f MiB" % (
        nume, mediane[nume], " ".join("%.2f" % t for t in timpi),
        max(m[1] for m in masuri[nume]) / 1024, max(m[2] for m in masuri[nume]) / 1024))
for r in masuri["store"][-1][3][-3:]:
    print("  store log: " + r.strip()[:300])
print("store / per-file path: %.3f (goal: at most 1.05)" % (mediane["store"] / mediane["per-file path"]))
print("store's peak resident, full size / a quarter: %.2f (goal: flat)" % (
    max(m[1] for m in masuri["store"]) / max(m[1] for m in masuri["store, a quarter of the size"])))
PY
