#!/usr/bin/env bash
# zstd-windows.sh [DEST]
# Builds the static zstd library for the Windows builds (i686 and x86_64, mingw-w64 posix
# compilers) from Debian's source package of the same version as the native libzstd-dev, with
# Debian's patches applied. DEST (default extern/zstd-windows, outside git) receives
# ARCH/include/{zstd.h,zdict.h,zstd_errors.h} and ARCH/lib/libzstd.a, and VERSION with the
# package's version; nothing is rebuilt while VERSION names the installed native version.
set -euo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dest="${1:-$radacina/extern/zstd-windows}"
versiune="$(dpkg-query -W -f='${Version}' libzstd-dev)"
if [ "$(cat "$dest/VERSION" 2>/dev/null)" = "$versiune" ] &&
   [ -f "$dest/i686/lib/libzstd.a" ] && [ -f "$dest/x86_64/lib/libzstd.a" ]; then
  exit 0
fi
bash "$radacina/scripts/surse-debian.sh"

lucru="$(mktemp -d)"
trap 'rm -rf "$lucru"' EXIT
(cd "$lucru" && apt-get source -qq "libzstd=$versiune" >/dev/null 2>&1) ||
  (cd "$lucru" && apt-get source "libzstd=$versiune")
arbore="$(find "$lucru" -mindepth 1 -maxdepth 1 -type d -name 'libzstd-*' -print -quit)"
[ -n "$arbore" ] || { echo "apt-get source libzstd left no libzstd-* folder" >&2; exit 1; }

rm -rf "$dest.tmp"
for arh in i686 x86_64; do
  gazda="$arh-w64-mingw32"
  make -C "$arbore/lib" clean >/dev/null
  # The single-threaded library: the programs run each compression context on a thread of their own.
  make -C "$arbore/lib" -j"$(nproc)" libzstd.a CC="$gazda-gcc-posix" AR="$gazda-ar" \
    CFLAGS="-O2" ZSTD_LEGACY_SUPPORT=0 >"$lucru/make-$arh.log" 2>&1 ||
    { tail -40 "$lucru/make-$arh.log" >&2; exit 1; }
  mkdir -p "$dest.tmp/$arh/include" "$dest.tmp/$arh/lib"
  cp "$arbore/lib/zstd.h" "$arbore/lib/zdict.h" "$arbore/lib/zstd_errors.h" "$dest.tmp/$arh/include/"
  cp "$arbore/lib/libzstd.a" "$dest.tmp/$arh/lib/"
done
echo "$versiune" >"$dest.tmp/VERSION"
rm -rf "$dest"
mv "$dest.tmp" "$dest"
echo "zstd-windows: libzstd $versiune built for i686 and x86_64 in $dest"
