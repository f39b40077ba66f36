#!/usr/bin/env bash
# configurare_lansare.sh SURSA DOSAR
# A release build (Windows, without tests) configures only with the publishers' keys and the
# fallback host's real address. Each case configures a scratch tree under DOSAR and checks the
# outcome and the message; a case that fails prints CMake's output.
set -u
sursa=$1
dosar=$2
cheie="04$(printf 'ab%.0s' $(seq 64))"
esecuri=0
trecute=0

# caz NUME ASTEPTAT(0|1) TEXT [ARGS...]: TEXT must appear in the output of a refused configure.
caz() {
  local nume=$1 asteptat=$2 text=$3
  shift 3
  local arbore="$dosar/$nume"
  rm -rf "$arbore"
  local iesire
  iesire="$(cmake -S "$sursa" -B "$arbore" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$sursa/cmake/mingw-i686.cmake" -DLANSATOR_TESTE=OFF -DLANSATOR_BENCH=OFF "$@" 2>&1)"
  local cod=$?
  local bun=1
  if [ "$asteptat" = 0 ]; then
    [ $cod -eq 0 ] || bun=0
  else
    [ $cod -ne 0 ] && printf '%s' "$iesire" | tr -s ' \n' ' ' | grep -qF -- "$text" || bun=0
  fi
  if [ $bun = 1 ]; then
    echo "ok: $nume"
    trecute=$((trecute + 1))
  else
    echo "FAILED: $nume (cmake exit $cod, expected $( [ "$asteptat" = 0 ] && echo success || echo "refusal with: $text"))"
    printf '%s\n' "$iesire" | tail -n 20
    esecuri=$((esecuri + 1))
  fi
  rm -rf "$arbore"
}

documentatie="a documentation address that no host answers"
caz rezerva_implicita 1 "LANSATOR_GAZDA_REZERVA is 203.0.113.10, $documentatie" -DLANSATOR_CHEI_PUBLICE="$cheie"
caz rezerva_192_0_2 1 "LANSATOR_GAZDA_REZERVA is 192.0.2.7, $documentatie" \
  -DLANSATOR_CHEI_PUBLICE="$cheie" -DLANSATOR_GAZDA_REZERVA=192.0.2.7
caz rezerva_198_51_100_cu_port 1 "LANSATOR_GAZDA_REZERVA is 198.51.100.20:8080, $documentatie" \
  -DLANSATOR_CHEI_PUBLICE="$cheie" -DLANSATOR_GAZDA_REZERVA=198.51.100.20:8080
caz fara_rezerva 1 "LANSATOR_GAZDA_REZERVA is not set: a release build needs the fallback host's address" \
  -DLANSATOR_CHEI_PUBLICE="$cheie" -DLANSATOR_GAZDA_REZERVA=
caz fara_cheie 1 "LANSATOR_CHEI_PUBLICE is not set: a release build needs the publishers' public keys" \
  -DLANSATOR_GAZDA_REZERVA=198.18.0.10
caz lansare_completa 0 "" -DLANSATOR_CHEI_PUBLICE="$cheie" -DLANSATOR_GAZDA_REZERVA=198.18.0.10

echo "$trecute passed, $esecuri failed"
[ $esecuri -eq 0 ]
