#!/usr/bin/env bash
# The launcher's folders are layers, lowest first:
#   comun < transport < disc < sha256 < stare < manifest < verificare < descarcare < blocuri
#   < sincronizare < depozit < rulare < platforma < prezentare < interfata (and resurse) < aplicatie
# A file may include its own folder and the folders below it, never one above. Every folder up
# to rulare/ (transport/ outside transport/winhttp/) and prezentare/ builds on every platform,
# so they include no <windows.h>. A header CMake generates from a template (NAME.h.in,
# or the output of a configure_file) belongs to its template's folder, wherever it is written
# and however it is included. No two units (NAME.h with NAME.cpp) may include each other, however
# long the circle. Exit status 1 lists every offending line and every circle.
set -euo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sursa="${1:-$radacina/source/tools/Lansator}"

nivel() {
  case "$1" in
    comun) echo 0 ;;
    transport) echo 1 ;;
    disc) echo 2 ;;
    sha256) echo 3 ;;
    stare) echo 4 ;;
    manifest) echo 5 ;;
    verificare) echo 6 ;;
    descarcare) echo 7 ;;
    blocuri) echo 8 ;;
    sincronizare) echo 9 ;;
    depozit) echo 10 ;;
    rulare) echo 11 ;;
    platforma) echo 12 ;;
    prezentare) echo 13 ;;
    interfata | resurse) echo 14 ;;
    aplicatie) echo 15 ;;
    *) echo "" ;;
  esac
}

# Generated header name -> folder of its template.
declare -A generate
while IFS= read -r -d '' sablon; do
  relativ="${sablon#"$sursa"/}"
  nume="${relativ##*/}"
  generate["${nume%.in}"]="${relativ%%/*}"
done < <(find "$sursa" -type f -name '*.h.in' -print0)
# configure_file(TEMPLATE OUTPUT ...), TEMPLATE relative to the folder of its CMakeLists.txt.
while IFS= read -r -d '' lista; do
  while read -r sablon iesire; do
    relativ="$(realpath -m "$(dirname "$lista")/$sablon")"
    relativ="${relativ#"$sursa"/}"
    generate["${iesire##*/}"]="${relativ%%/*}"
  done < <(sed -n 's/^[[:space:]]*configure_file([[:space:]]*\([^[:space:]$)]*\)[[:space:]]\{1,\}\([^[:space:])]*\.h\)[[:space:])].*/\1 \2/p' "$lista")
done < <(find "$sursa" -type f -name CMakeLists.txt -print0)

gresit=0
muchii="$(mktemp)"
trap 'rm -f "$muchii"' EXIT
while IFS= read -r -d '' fisier; do
  relativ="${fisier#"$sursa"/}"
  dosar="${relativ%%/*}"
  propriu="$(nivel "$dosar")"
  [ -n "$propriu" ] || continue
  portabil=0
  case "$relativ" in
    transport/winhttp/*) ;;
    comun/* | transport/* | disc/* | sha256/* | stare/* | manifest/* | verificare/* | descarcare/* | blocuri/* | \
      sincronizare/* | depozit/* | rulare/* | prezentare/*) portabil=1 ;;
  esac
  numar=0
  while IFS= read -r linie; do
    numar=$((numar + 1))
    if [ "$portabil" = 1 ] && [[ "$linie" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<[Ww]indows\.h\> ]]; then
      echo "$relativ:$numar: <windows.h> in a portable folder"
      gresit=1
    fi
    inclus="" generat=""
    if [[ "$linie" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"(([^/\"]+)/[^\"]*)\.h\" ]] &&
      [ -e "$sursa/${BASH_REMATCH[1]}.h" ]; then
      echo "${relativ%.*} ${BASH_REMATCH[1]}" >>"$muchii"
    fi
    if [[ "$linie" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^/\"]+)/ ]]; then
      inclus="${BASH_REMATCH[1]}"
    elif [[ "$linie" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^/\"]+)\" ]] &&
      [ ! -e "$(dirname "$fisier")/${BASH_REMATCH[1]}" ]; then
      inclus="${generate[${BASH_REMATCH[1]}]:-}"
      generat=" (through the generated ${BASH_REMATCH[1]})"
    fi
    if [ -n "$inclus" ]; then
      altul="$(nivel "$inclus")"
      if [ -n "$altul" ] && [ "$altul" -gt "$propriu" ]; then
        echo "$relativ:$numar: $dosar/ includes the higher folder $inclus/$generat"
        gresit=1
      fi
    fi
  done <"$fisier"
done < <(find "$sursa" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.in' \) -print0 | sort -z)

# Circles between units: each strongly connected part of the include graph, shown as one circle
# through it.
cercuri="$(python3 - "$muchii" <<'PY'
import sys
from collections import defaultdict, deque
graf = defaultdict(set)
for linie in open(sys.argv[1]):
    de_la, la = linie.split()
    if de_la != la:
        graf[de_la].add(la)
# Tarjan, iteratively.
index, jos, stiva, pe_stiva, parti = {}, {}, [], set(), []
for start in sorted(graf):
    if start in index:
        continue
    lucru = [(start, iter(sorted(graf[start])))]
    index[start] = jos[start] = len(index)
    stiva.append(start); pe_stiva.add(start)
    while lucru:
        nod, urmatori = lucru[-1]
        for urm in urmatori:
            if urm not in index:
                index[urm] = jos[urm] = len(index)
                stiva.append(urm); pe_stiva.add(urm)
                lucru.append((urm, iter(sorted(graf[urm]))))
                break
            if urm in pe_stiva:
                jos[nod] = min(jos[nod], index[urm])
        else:
            lucru.pop()
            if lucru:
                jos[lucru[-1][0]] = min(jos[lucru[-1][0]], jos[nod])
            if jos[nod] == index[nod]:
                parte = set()
                while True:
                    n = stiva.pop(); pe_stiva.discard(n); parte.add(n)
                    if n == nod:
                        break
                if len(parte) > 1:
                    parti.append(parte)
for parte in sorted(parti, key=min):
    # The shortest circle through the part's first unit.
    inceput = min(parte)
    inapoi = {inceput: None}
    coada = deque([inceput])
    capat = None
    while coada and capat is None:
        n = coada.popleft()
        for urm in sorted(graf[n] & parte):
            if urm == inceput:
                capat = n
                break
            if urm not in inapoi:
                inapoi[urm] = n
                coada.append(urm)
    drum = [capat]
    while drum[-1] != inceput:
        drum.append(inapoi[drum[-1]])
    cerc = " -> ".join(list(reversed(drum)) + [inceput])
    rest = sorted(parte - set(drum))
    print(cerc + (f", with {' '.join(rest)} in the same knot" if rest else ""))
PY
)"
while read -r cerc; do
  [ -n "$cerc" ] || continue
  echo "include circle: $cerc"
  gresit=1
done <<<"$cercuri"

if [ "$gresit" = 0 ]; then
  echo "verifica-straturi: every include goes to its own folder or a lower one, and no include circle"
fi
exit "$gresit"
