#!/usr/bin/env bash
# alta_scriere.sh DOSAR PREFIX LITERA: other paths to DOSAR/dosare for the folder-lock tests: the
# symbolic link DOSAR/legatura, which Wine shows as an ordinary folder (its CreateSymbolicLinkW
# and junctions do nothing), and the drive letter LITERA of the Wine prefix (Wine's form of a
# substituted or mapped drive).
set -euo pipefail
mkdir -p "$1/dosare" "$2/dosdevices"
ln -sfn dosare "$1/legatura"
ln -sfn "$1/dosare" "$2/dosdevices/$3:"
