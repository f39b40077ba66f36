#!/usr/bin/env bash
# verifica-incarcare.sh BUILD: the shipped programs of a Windows build take their static imports
# from System32 only: the PE load-configuration directory points at a structure whose own size
# matches it, whose DependentLoadFlags is LOAD_LIBRARY_SEARCH_SYSTEM32 (0x800), and (PE32) whose
# SafeSEH table is empty, so the loader treats exception handlers as in an image without one.
# Systems before Windows 10 1607 ignore that field, so the static imports must all be KnownDLLs
# (the same on Windows 7 to 11); the other system DLLs are delay-loaded from System32.
set -euo pipefail
dosar="$1/source/tools/Lansator"
knownDlls=" advapi32 comdlg32 gdi32 imagehlp imm32 kernel32 msctf msvcrt normaliz nsi ole32 oleaut32 psapi rpcrt4 \
sechost setupapi shell32 shlwapi user32 wldap32 ws2_32 "

# Little-endian value of N bytes at OFFSET of a hex string.
valoare() {
  local hex="$1" deplasare="$2" octeti="$3" rezultat="" i
  for ((i = octeti - 1; i >= 0; i--)); do rezultat+="${hex:$(((deplasare + i) * 2)):2}"; done
  echo $((16#$rezultat))
}

for nume in Lansator.exe LansatorConsola.exe; do
  program="$dosar/$nume"
  antet=$(objdump -p "$program")
  format=$(objdump -f "$program" | sed -n 's/.*file format //p')
  baza=$(echo "$antet" | awk '$1 == "ImageBase" {print $2}')
  read -r adresa marime < <(echo "$antet" | awk '/Load Configuration Directory/ {print $3, $4}')
  if [ $((16#$adresa)) -eq 0 ]; then
    echo "verifica-incarcare: $nume has no load configuration: its static imports are searched for in its own folder first" >&2
    exit 1
  fi
  inceput=$((16#$baza + 16#$adresa))
  hex=$(objdump -s --start-address=$inceput --stop-address=$((inceput + 16#$marime)) "$program" |
    sed -nE 's/^ [0-9a-f]+ (.{35}).*/\1/p' | tr -d ' \n')
  case "$format" in
    pei-i386) camp=54 ;;
    pei-x86-64) camp=78 ;;
    *) echo "verifica-incarcare: $nume: unexpected format $format" >&2; exit 1 ;;
  esac
  marimeStructura=$(valoare "$hex" 0 4)
  indicatori=$(valoare "$hex" "$camp" 2)
  if [ "$marimeStructura" -ne $((16#$marime)) ] || [ "$marimeStructura" -lt $((camp + 2)) ]; then
    echo "verifica-incarcare: $nume: load configuration of $marimeStructura bytes, directory of $((16#$marime))" >&2
    exit 1
  fi
  if [ "$indicatori" -ne $((0x800)) ]; then
    printf 'verifica-incarcare: %s: DependentLoadFlags 0x%x, not 0x800\n' "$nume" "$indicatori" >&2
    exit 1
  fi
  if [ "$format" = pei-i386 ] && [ "$(valoare "$hex" 64 4)$(valoare "$hex" 68 4)" != 00 ]; then
    echo "verifica-incarcare: $nume: a SafeSEH table nobody built" >&2
    exit 1
  fi
  statice=$(echo "$antet" | awk '/^The Import Tables/ {t = 1} /Delay Import Tables/ {t = 0} t && $1 == "DLL" && $2 == "Name:" {print tolower($3)}')
  for dll in $statice; do
    # The 64-bit build imports GDI+ statically (source/tools/Lansator/CMakeLists.txt says why).
    [ "$format" = pei-x86-64 ] && [ "$dll" = gdiplus.dll ] && continue
    if [[ "$knownDlls" != *" ${dll%.dll} "* ]]; then
      echo "verifica-incarcare: $nume imports $dll statically: not a KnownDLL, so older systems look for it in the program's folder first" >&2
      exit 1
    fi
  done
  printf 'verifica-incarcare: %s (%s): load configuration of %d bytes, DependentLoadFlags 0x%x, static imports %s\n' \
    "$nume" "$format" "$marimeStructura" "$indicatori" "$(echo $statice)"
done
