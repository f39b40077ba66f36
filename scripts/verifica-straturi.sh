#!/usr/bin/env bash
# The launcher's folders are layers, lowest first:
#   comun < transport < sincronizare < rulare < platforma < prezentare < interfata (and resurse)
#   < aplicatie
# A file may include its own folder and the folders below it, never one above. comun/,
# transport/ (outside transport/winhttp/), sincronizare/, rulare/ and prezentare/ build on every
# platform, so they include no <windows.h>. Exit status 1 lists every offending line.
set -euo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sursa="${1:-$radacina/source/tools/Lansator}"

nivel() {
  case "$1" in
    comun) echo 0 ;;
    transport) echo 1 ;;
    sincronizare) echo 2 ;;
    rulare) echo 3 ;;
    platforma) echo 4 ;;
    prezentare) echo 5 ;;
    interfata | resurse) echo 6 ;;
    aplicatie) echo 7 ;;
    *) echo "" ;;
  esac
}

gresit=0
while IFS= read -r -d '' fisier; do
  relativ="${fisier#"$sursa"/}"
  dosar="${relativ%%/*}"
  propriu="$(nivel "$dosar")"
  [ -n "$propriu" ] || continue
  portabil=0
  case "$relativ" in
    transport/winhttp/*) ;;
    comun/* | transport/* | sincronizare/* | rulare/* | prezentare/*) portabil=1 ;;
  esac
  numar=0
  while IFS= read -r linie; do
    numar=$((numar + 1))
    if [ "$portabil" = 1 ] && [[ "$linie" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<[Ww]indows\.h\> ]]; then
      echo "$relativ:$numar: <windows.h> in a portable folder"
      gresit=1
    fi
    if [[ "$linie" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^/\"]+)/ ]]; then
      inclus="${BASH_REMATCH[1]}"
      altul="$(nivel "$inclus")"
      if [ -n "$altul" ] && [ "$altul" -gt "$propriu" ]; then
        echo "$relativ:$numar: $dosar/ includes the higher folder $inclus/"
        gresit=1
      fi
    fi
  done <"$fisier"
done < <(find "$sursa" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.in' \) -print0 | sort -z)

if [ "$gresit" = 0 ]; then echo "verifica-straturi: every include goes to its own folder or a lower one"; fi
exit "$gresit"
