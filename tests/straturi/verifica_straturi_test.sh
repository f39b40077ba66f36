#!/usr/bin/env bash
# scripts/verifica-straturi.sh on small trees, one case a row: the files written, the exit status
# expected, and a line the output must hold.
set -uo pipefail
script="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/verifica-straturi.sh"
lucru="$(mktemp -d)"
trap 'rm -rf "$lucru"' EXIT

# Files as PATH=LINE;LINE, " @ " between files and ";" between lines.
cazuri=(
  '0|every include goes to its own folder|rulare/A.h=#include "comun/B.h" @ comun/B.h=// nothing'
  '1|rulare/A.h:1: rulare/ includes the higher folder aplicatie/|rulare/A.h=#include "aplicatie/B.h" @ aplicatie/B.h=// nothing'
  '1|disc/A.cpp:2: <windows.h> in a portable folder|disc/A.cpp=// first;#include <windows.h>'
  '0|every include goes|platforma/A.cpp=#include <windows.h>'
  '1|include circle: rulare/A -> rulare/B -> rulare/A|rulare/A.h=#include "rulare/B.h" @ rulare/B.h=#include "rulare/A.h"'
  '1|include circle: rulare/A -> rulare/B -> rulare/A|rulare/A.cpp=#include "rulare/B.h" @ rulare/A.h=// nothing @ rulare/B.h=// nothing @ rulare/B.cpp=#include "rulare/A.h"'
  '1|include circle: rulare/A -> rulare/B -> rulare/C -> rulare/A|rulare/A.cpp=#include "rulare/B.h" @ rulare/A.h=// a @ rulare/B.h=#include "rulare/C.h" @ rulare/C.cpp=#include "rulare/A.h" @ rulare/C.h=// c'
  '0|no include circle|rulare/A.cpp=#include "rulare/B.h" @ rulare/A.h=// a @ rulare/B.h=#include "rulare/C.h" @ rulare/C.h=#include "comun/D.h" @ comun/D.h=// d'
  '1|include circle: disc/CaiLocale -> disc/Disc -> disc/CaiLocale, with disc/DiscSistem disc/Fisier in the same knot|disc/CaiLocale.cpp=#include "disc/Disc.h" @ disc/CaiLocale.h=// c @ disc/Disc.cpp=#include "disc/CaiLocale.h";#include "disc/DiscSistem.h" @ disc/Disc.h=// d @ disc/DiscSistem.cpp=#include "disc/Fisier.h" @ disc/DiscSistem.h=// s @ disc/Fisier.cpp=#include "disc/Disc.h" @ disc/Fisier.h=// f'
  '1|include circle: disc/|disc/CaiLocale.h=// c @ disc/Disc.cpp=#include "disc/CaiLocale.h";#include "disc/DiscSistem.h" @ disc/Disc.h=// d @ disc/DiscSistem.cpp=#include "disc/Fisier.h" @ disc/DiscSistem.h=// s @ disc/Fisier.cpp=#include "disc/Disc.h" @ disc/Fisier.h=// f @ disc/Alta.h=#include "disc/CaiLocale.h" @ disc/CaiLocale.cpp=#include "disc/Disc.h";#include "disc/Alta.h"'
)

esecuri=0
for caz in "${cazuri[@]}"; do
  IFS='|' read -r asteptat linie fisiere <<<"$caz"
  arbore="$lucru/arbore"
  rm -rf "$arbore"
  while read -r fisier; do
    cale="${fisier%%=*}"
    mkdir -p "$arbore/$(dirname "$cale")"
    printf '%s\n' "${fisier#*=}" | tr ';' '\n' >"$arbore/$cale"
  done < <(sed 's/ @ /\n/g' <<<"$fisiere")
  iesire="$(bash "$script" "$arbore" 2>&1)"
  stare=$?
  if [ "$stare" != "$asteptat" ] || ! grep -qF -- "$linie" <<<"$iesire"; then
    echo "FAILED: $fisiere: exit $stare (expected $asteptat), output:"
    sed 's/^/    /' <<<"$iesire"
    esecuri=$((esecuri + 1))
  fi
done
echo "verifica_straturi_test: ${#cazuri[@]} cases, $esecuri failed"
[ "$esecuri" = 0 ]
