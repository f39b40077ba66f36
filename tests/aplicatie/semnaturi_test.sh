#!/usr/bin/env bash
# Signed launchers for the self-update tests, made at configure time with openssl:
#   semnaturi_test.sh DIR [KEY]
# KEY is the private key the launcher under test trusts; without it a key is made in DIR.
# DIR then holds lansator.bin (a new launcher), alt.bin (other bytes), cheie.hex (the public
# key, 04 || X || Y) and the DER signatures lansator.sig (KEY over lansator.bin),
# alta-cheie.sig (another key over lansator.bin) and alt-continut.sig (KEY over alt.bin).
set -euo pipefail
dosar="$1"
cheie="${2:-}"
mkdir -p "$dosar"
cd "$dosar"
if [ -z "$cheie" ]; then
  openssl ecparam -name prime256v1 -genkey -noout -out privee.pem
  cheie="$dosar/privee.pem"
fi
openssl ecparam -name prime256v1 -genkey -noout -out alta.pem
head -c 40000 /dev/urandom > lansator.bin
head -c 1000 /dev/urandom > alt.bin
openssl dgst -sha256 -sign "$cheie" -out lansator.sig lansator.bin
openssl dgst -sha256 -sign alta.pem -out alta-cheie.sig lansator.bin
openssl dgst -sha256 -sign "$cheie" -out alt-continut.sig alt.bin
# The DER public key ends with the 65-byte point.
openssl ec -in "$cheie" -pubout -outform DER 2>/dev/null | tail -c 65 | od -An -tx1 -v | tr -d ' \n' > cheie.hex
