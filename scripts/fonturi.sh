#!/usr/bin/env bash
# fonturi.sh [DEST]
# Fetches the typefaces pinned in source/tools/Lansator/resurse/fonturi.txt from the npm registry
# into DEST (default extern/fonturi, outside git), with each package's licence as
# OFL-<package>.txt. A package is fetched only when one of its files is missing or differs from
# its pinned SHA-256; a font whose digest differs is never kept.
set -euo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
lista="$radacina/source/tools/Lansator/resurse/fonturi.txt"
dest="${1:-$radacina/extern/fonturi}"
mkdir -p "$dest"
temporar="$(mktemp -d)"
trap 'rm -rf "$temporar"' EXIT

are_digestul() { [ -f "$1" ] && [ "$(sha256sum "$1" | cut -d' ' -f1)" = "$2" ]; }
# Copies under a side name, then renames: no half-written file under the final name.
copiaza() { cp "$1" "$2.tmp" && mv -f "$2.tmp" "$2"; }

fonturi() { grep -v '^[[:space:]]*\(#\|$\)' "$lista"; }

de_adus=()
while read -r pachet versiune fisier sha; do
  if ! are_digestul "$dest/$(basename "$fisier")" "$sha" || [ ! -f "$dest/OFL-${pachet##*/}.txt" ]; then
    de_adus+=("$pachet@$versiune")
  fi
done < <(fonturi)

for cerere in $(printf '%s\n' "${de_adus[@]+"${de_adus[@]}"}" | sort -u); do
  echo "fonturi: fetching $cerere"
  dosar="$temporar/${cerere//[@\/]/_}"
  mkdir -p "$dosar"
  arhiva="$(cd "$dosar" && npm pack --silent "$cerere" | tail -n 1)"
  tar -xzf "$dosar/$arhiva" -C "$dosar"
  while read -r pachet versiune fisier sha; do
    [ "$pachet@$versiune" = "$cerere" ] || continue
    if ! are_digestul "$dosar/package/$fisier" "$sha"; then
      echo "fonturi: $cerere $fisier does not have the pinned SHA-256 $sha" >&2
      exit 1
    fi
    copiaza "$dosar/package/$fisier" "$dest/$(basename "$fisier")"
  done < <(fonturi)
  pachet="${cerere%@*}"
  copiaza "$dosar/package/LICENSE_FONT" "$dest/OFL-${pachet##*/}.txt"
done
echo "fonturi: $(fonturi | wc -l) fonts checked in $dest"
