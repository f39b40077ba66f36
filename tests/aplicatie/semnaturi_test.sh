#!/usr/bin/env bash
# Keys for the signature tests, made at configure time with openssl:
#   semnaturi_test.sh DIR KEY
# KEY is the private key the launcher under test trusts. DIR then holds cheie.hex and
# alta-cheie.hex (the public keys of KEY and of another key, 04 || X || Y) and privata.hex and
# alta-privata.hex (their private keys as X || Y || d, the form the tests import into CNG to
# sign manifests).
set -euo pipefail
dosar="$1"
cheie="$2"
mkdir -p "$dosar"
cd "$dosar"
[ -f alta.pem ] || openssl ecparam -name prime256v1 -genkey -noout -out alta.pem

hex() { od -An -tx1 -v | tr -d ' \n'; }
scrie_cheile() {  # PEM PUBLIC_OUT PRIVATE_OUT
  # The DER public key ends with the 65-byte point; the SEC1 private key holds d at bytes 7..38
  # and ends with the point.
  openssl ec -in "$1" -pubout -outform DER 2>/dev/null | tail -c 65 | hex > "$2"
  local der
  der=$(openssl ec -in "$1" -outform DER 2>/dev/null | hex)
  [ "${#der}" -eq 242 ] || { echo "unexpected key form in $1" >&2; exit 1; }
  printf '%s%s' "${der: -128}" "${der:14:64}" > "$3"
}
scrie_cheile "$cheie" cheie.hex privata.hex
scrie_cheile alta.pem alta-cheie.hex alta-privata.hex
