#!/usr/bin/env bash
# The launcher's folders are layers, lowest first:
#   comun < transport < disc < sha256 < stare < manifest < verificare < descarcare < blocuri
#   < sincronizare < rulare < platforma < prezentare < interfata (and resurse) < aplicatie
# A file may include its own folder and the folders below it, never one above. Every folder up
# to rulare/ (transport/ outside transport/winhttp/) and prezentare/ builds on every platform,
# so they include no <windows.h>. A header CMake generates from a template (NAME.h.in,
# or the output of a configure_file) belongs to its template's folder, wherever it is written
# and however it is included. Exit status 1 lists every offending line.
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
    rulare) echo 10 ;;
    platforma) echo 11 ;;
    prezentare) echo 12 ;;
    interfata | resurse) echo 13 ;;
    aplicatie) echo 14 ;;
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
while IFS= read -r -d '' fisier; do
  relativ="${fisier#"$sursa"/}"
  dosar="${relativ%%/*}"
  propriu="$(nivel "$dosar")"
  [ -n "$propriu" ] || continue
  portabil=0
  case "$relativ" in
    transport/winhttp/*) ;;
    comun/* | transport/* | disc/* | sha256/* | stare/* | manifest/* | verificare/* | descarcare/* | blocuri/* | \
      sincronizare/* | rulare/* | prezentare/*) portabil=1 ;;
  esac
  numar=0
  while IFS= read -r linie; do
    numar=$((numar + 1))
    if [ "$portabil" = 1 ] && [[ "$linie" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<[Ww]indows\.h\> ]]; then
      echo "$relativ:$numar: <windows.h> in a portable folder"
      gresit=1
    fi
    inclus="" generat=""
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

if [ "$gresit" = 0 ]; then echo "verifica-straturi: every include goes to its own folder or a lower one"; fi
exit "$gresit"
