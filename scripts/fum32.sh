#!/usr/bin/env bash
# The 32-bit smoke suite: the shipped i686 programs and test programs of build/windows, run under
# 32-bit Wine, natively where the kernel runs i386 programs and otherwise through qemu-user
# (scripts/binfmt-i386.sh). Under the emulator every process start costs about a minute, so the
# suite is a handful of processes:
#   sha256     the SHA-256 self-check of every implementation the processor offers
#   deplasari  ranges past 2 and 4 GiB of a sparse file from nginx on loopback
#   consola    one synchronisation of the signed demo release 1 by the console front end, then
#              every file of the game folder compared with the release, byte for byte
#   captura    Lansator.exe's capture of the window at scale 1, compared pixel for pixel with the
#              capture of the x86_64 build (built here when missing)
# Needs build/native (publicare) and build/windows built as scripts/test.sh builds them.
#   FUM32_BUILD       another i686 build tree (default build/windows)
#   FUM32_VERIFICARI  the checks to run, by name (default all four; under the emulator all but
#                     consola, whose threads the emulator cannot run: see below)
# Under the emulator a check that fails runs once more, from a fresh folder: there a Wine process
# now and then loses its connection to the Wine server, a failure of Wine's, not the check's
# (the suite's one rerun rule, scripts/reia-esecurile-wine.py). Natively a failure stands. Every Wine program has a time limit
# (LANSATOR_WINE_SECUNDE of scripts/wine-run.sh; by default 1500 s under the emulator, where a
# process start alone takes minutes on a busy machine), and a crash fails at once.
# The Wine servers of the suite's prefixes end with it.
# The emulator is registered in a binfmt_misc instance of this script's own user namespace where
# the kernel allows it (Linux 6.7 and later): the rest of the machine goes on refusing i386
# programs, as every other checkout's tools expect. Elsewhere it is registered for the machine.
# Prints one line saying which 32-bit path ran and why, one line per check; exits non-zero when a
# check fails or when this machine can run no 32-bit program.
set -uo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$radacina"
source scripts/alege-wine.sh

b32="${FUM32_BUILD:-$radacina/build/windows}"
b64="$radacina/build/windows64"
lucru="$b32/fum32"

# Where the kernel refuses i386 programs, the suite runs again in a user namespace of its own
# with a binfmt_misc instance of its own.
spatiu_propriu() {
  unshare --user --map-root-user --mount sh -c \
    'mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc' >/dev/null 2>&1
}
if [ "${FUM32_SPATIU:-0}" = 1 ]; then
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
  bash scripts/binfmt-i386.sh >/dev/null || exit 1
else
  cale_i386
  if [ "$I386_CALE" = niciuna ] && [ -f "$PROGRAM_I386" ] && [ -x /usr/bin/qemu-i386-static ]; then
    if spatiu_propriu; then
      FUM32_SPATIU=1 exec unshare --user --map-root-user --mount bash "$radacina/scripts/fum32.sh" "$@"
    fi
    bash scripts/binfmt-i386.sh || true
  fi
fi
cale_i386
case "$I386_CALE" in
  nativ) mod=native ;;
  emulat) mod=emulated; export LANSATOR_WINE_WOW64=1 ;;
  *)
    echo "fum32: 32-bit path: none: $I386_MOTIV"
    echo "fum32: this machine can run no 32-bit program: the shipped program stays untested" >&2
    exit 1
    ;;
esac
echo "fum32: 32-bit path: $mod: $I386_MOTIV"
if [ "$mod" = emulated ]; then export LANSATOR_WINE_SECUNDE="${LANSATOR_WINE_SECUNDE:-1500}"; fi

# A built program of the tree $1, by file name (its folder follows the sources').
program() {
  find "$1" -name "$2" -type f -not -path '*/wineprefix*' -not -path "$lucru/*" | head -n 1
}
rulare32() { scripts/wine-run.sh "$b32/wineprefix" "$@" </dev/null; }

mkdir -p "$lucru"
trap 'opreste_wine "$b32/wineprefix" "$b32/wineprefix-wow64" "$b64/wineprefix"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
# The checks run at once: under the emulator each is mostly one long emulated process.
# porneste NAME: starts the check NAME (a function below) in a fresh folder $lucru/NAME, its
# output in $lucru/NAME.log, the last line of its standard output being its result.
porneste() {
  rm -rf "${lucru:?}/$1" "$lucru/$1".*
  (
    inceput=$(date +%s) rc=1
    incercari=1
    if [ "$mod" = emulated ]; then incercari=2; fi
    for incercare in $(seq 1 "$incercari"); do
      rm -rf "${lucru:?}/$1"
      mkdir -p "$lucru/$1"
      "$1" > "$lucru/$1.log" 2>&1 && { rc=0; break; }
      cp "$lucru/$1.log" "$lucru/$1.incercare$incercare.log"
    done
    echo "$rc $(($(date +%s) - inceput)) $incercare" > "$lucru/$1.rc"
  ) &
}
# raporteaza NAME: one line for the finished check; its output too when it failed.
raporteaza() {
  local rc secunde incercari
  read -r rc secunde incercari < "$lucru/$1.rc" || rc=1
  if [ "$rc" = 0 ] && [ "$incercari" = 2 ]; then
    echo "fum32: $1: ok in $secunde s, at the second attempt: $(tail -n 1 "$lucru/$1.log");" \
      "the first ended: $(tail -n 1 "$lucru/$1.incercare1.log")"
  elif [ "$rc" = 0 ]; then
    echo "fum32: $1: ok in $secunde s: $(tail -n 1 "$lucru/$1.log")"
  else
    echo "fum32: $1: FAILED in ${secunde:-?} s: $(grep -m 1 '^wine-run: .*time limit' "$lucru/$1.log" || tail -n 1 "$lucru/$1.log")"
    sed 's/^/    /' "$lucru/$1.log" | tail -n 25
    return 1
  fi
}

sha256() {
  local teste=teste_sha256.exe
  # The known vectors run on the code the program picks for this processor, then on the portable
  # code; the test says which it picked. The comparison on long random input runs where the
  # processor offers the SHA extensions.
  rulare32 "$(program "$b32" $teste)" --gtest_filter='Sha256.VectoriCunoscutiPeAmbeleCai:Sha256.BucatileDauAcelasiDigestCaMesajulIntreg' ||
    return 1
  grep -q '^\[  PASSED  \] 2 tests' "$lucru/sha256.log" || return 1
  if grep -q '^Sha256: implementarile verificate: extensiile SHA' "$lucru/sha256.log"; then
    rulare32 "$(program "$b32" $teste)" --gtest_filter='Sha256.CaleaHardwareEgalaCuCeaPortabila' || return 1
    echo "ran: the SHA extensions' code and the portable code"
  elif [ "$mod" = emulated ]; then
    echo "ran: the portable code only; the emulator offers no SHA extensions, so the 32-bit SHA-extension code stays untested on this machine"
  else
    echo "ran: the portable code only; this processor has no SHA extensions"
  fi
}

deplasari() {
  source "$b32/servere-adrese.sh"
  # The hosts stop by themselves only as a safety net: on a busy machine an emulated process
  # start alone can take many minutes.
  bash tests/servere/porneste.sh "$SERVERE_DOSAR" "${SERVERE_ADRESE[@]}" 3600 || return 1
  LANSATOR_SERVERE="$LANSATOR_SERVERE" rulare32 "$(program "$b32" teste_transport.exe)" \
    --gtest_filter='DeplasariMari.*'
  local rc=$?
  bash tests/servere/opreste.sh "$SERVERE_DOSAR"
  [ "$rc" = 0 ] && grep -q '^\[       OK \] DeplasariMari\.' "$lucru/deplasari.log" || return 1
  echo "ranges from past 2 GiB and 4 GiB read back right"
}

consola() {
  source "$b32/servere-adrese.sh"
  local gazda="$lucru/consola/gazda-demo" joc="$lucru/consola/joc" url fisier numar=0 rc
  export DEMO_BUILD_NATIV="$radacina/build/native" DEMO_BUILD_WINDOWS="$b32" DEMO_DURATA=3600
  export DEMO_CHEIE="$b32/cheie-test/privee.pem"
  demo-host/demo-host.sh build "$gazda" || return 1
  url="$(demo-host/demo-host.sh serve "$gazda" 1 "$PORT_GAZDA_DEMO")" || return 1
  mkdir -p "$joc"
  # The console build that also trusts the test key the demo release is signed with.
  cp "$(program "$b32" LansatorConsolaDemo.exe)" "$joc/LansatorConsola.exe"
  (cd "$joc" && "$radacina/scripts/wine-run.sh" "$b32/wineprefix" LansatorConsola.exe --url-actualizare "$url")
  rc=$?
  demo-host/demo-host.sh stop "$gazda"
  [ "$rc" = 0 ] || return 1
  # The files of this launcher's profiles arrive byte-identical; another client's never arrive.
  while IFS= read -r -d '' fisier; do
    case "$fisier" in
      +*) cmp "$gazda/lansari/1/joc/${fisier#+}" "$joc/${fisier#+}" || return 1
          numar=$((numar + 1)) ;;
      -*) [ ! -e "$joc/${fisier#-}" ] || { echo "${fisier#-}: another profile's file was installed"; return 1; } ;;
    esac
  done < <(python3 -c '
import json, sys
for intrare in json.load(open(sys.argv[1], encoding="utf-8"))["fisiere"]:
    semn = "+" if intrare.get("profil", "comun") in ("comun", "pc") else "-"
    sys.stdout.write(semn + intrare["cale"] + "\0")
' "$gazda/lansari/1/manifest.json")
  echo "release $(cat "$joc/version.txt"): all $numar files of its profiles byte-identical to the published ones"
}

captura() {
  local lansator64 diferite exacte construire=""
  # The x86_64 program is built (when missing) while the 32-bit one renders.
  if [ -z "$(program "$b64" Lansator.exe)" ]; then
    construieste_windows "$b64" cmake/mingw-x86_64.cmake Lansator &
    construire=$!
  fi
  rulare32 "$(program "$b32" Lansator.exe)" --captura "Z:$lucru/captura/32.png" --demo --scara 1 || return 1
  if [ -n "$construire" ]; then wait "$construire" || return 1; fi
  lansator64="$(program "$b64" Lansator.exe)"
  scripts/wine-run.sh "$b64/wineprefix" "$lansator64" --captura "Z:$lucru/captura/64.png" --demo --scara 1 ||
    return 1
  # The two builds round a few antialiased edges differently, by one level in 255 at most.
  diferite=$(compare -metric AE -fuzz 0.5% "$lucru/captura/32.png" "$lucru/captura/64.png" null: 2>&1) || true
  [ "$diferite" = 0 ] ||
    { echo "$diferite pixels differ by more than one level in 255 from the x86_64 build's capture"; return 1; }
  exacte=$(compare -metric AE "$lucru/captura/32.png" "$lucru/captura/64.png" null: 2>&1) || true
  echo "$(identify -format '%wx%h' "$lucru/captura/32.png") PNG, the x86_64 build's pixels within one level in 255 ($exacte differ by one level)"
}

inceput=$(date +%s)
implicite="sha256 deplasari consola captura"
if [ "$mod" = emulated ]; then
  implicite="sha256 deplasari captura"
  # qemu-i386 7.2 (Debian 12) runs a 32-bit Wine program with one thread, but one whose threads
  # call into Wine together crashes or hangs there (a thread's request reaches the Wine server
  # through another's pipe, or through none): a multi-threaded test crashes, and the console
  # front end hung each time with its transfer threads waiting for the server.
  [ -n "${FUM32_VERIFICARI:-}" ] ||
    echo "fum32: consola: not run: under $(qemu-i386-static --version | head -n 1) a 32-bit Wine program whose threads call into Wine together crashes or hangs, and the console front end downloads on several threads; it runs where the kernel runs i386 programs"
fi
read -r -a verificari <<< "${FUM32_VERIFICARI:-$implicite}"
for verificare in "${verificari[@]}"; do porneste "$verificare"; done
wait
esecuri=0
for verificare in "${verificari[@]}"; do raporteaza "$verificare" || esecuri=$((esecuri + 1)); done
echo "fum32: $mod 32-bit smoke suite: $esecuri of ${#verificari[@]} checks failed, $(($(date +%s) - inceput)) s"
[ "$esecuri" = 0 ]
