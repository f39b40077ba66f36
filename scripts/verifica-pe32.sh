#!/usr/bin/env bash
# verifica-pe32.sh BUILD: the launcher's programs of a 32-bit Windows build are PE32 (i386) files.
set -euo pipefail
dosar="$1/source/tools/Lansator"
gasite=0
for program in "$dosar"/*.exe; do
  [ -e "$program" ] || continue
  format=$(i686-w64-mingw32-objdump -f "$program" | sed -n 's/.*file format //p')
  if [ "$format" != "pei-i386" ]; then
    echo "verifica-pe32: $program is $format, not a 32-bit (pei-i386) program" >&2
    exit 1
  fi
  echo "verifica-pe32: $(basename "$program"): PE32 ($format)"
  gasite=$((gasite + 1))
done
if [ "$gasite" -eq 0 ]; then
  echo "verifica-pe32: no program in $dosar" >&2
  exit 1
fi
