#!/usr/bin/env bash
# surse-debian.sh: makes `apt-get source` work. Debian's source lists are enabled (a deb-src twin of
# every deb entry of /etc/apt/sources.list.d/*.sources, written once to a file of its own) when
# none is enabled yet, and the lists are read. Takes root (or sudo).
set -euo pipefail

radacina_sistem() {
  if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi
}

if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  surse=/etc/apt/sources.list.d/surse-debian.sources
  for fisier in /etc/apt/sources.list.d/*.sources; do
    sed -e 's/^Types:.*$/Types: deb-src/' "$fisier"
    echo
  done | radacina_sistem tee "$surse" >/dev/null
  [ -s "$surse" ] || { echo "no deb822 source list to derive deb-src entries from" >&2; exit 1; }
  radacina_sistem apt-get update -qq
fi
command -v dpkg-source >/dev/null || { echo "dpkg-source is missing (package dpkg-dev)" >&2; exit 1; }
