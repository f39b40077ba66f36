#!/usr/bin/env bash
# curl_windows.sh [DOSAR] [LATIME]
# Builds curl.exe for Windows from Debian's curl source package, as the peer the download
# benchmarks run beside the console front end under the same Wine: mingw-w64, no TLS, libcurl
# linked statically, libwinpthread-1.dll copied beside it. LATIME 64 (default, x86_64) or 32
# (i686, the program a 32-bit prefix runs beside the i686 console). For the benchmarks only: no
# build of the launcher, no test and no shipped program uses it.
# DOSAR (default build/curl-windows for 64, build/curl-windows32 for 32, in the repository)
# keeps the result: DOSAR/bin/curl.exe is built once and reused while it exists. Prints the path
# of curl.exe on its last line.
# Needs apt-get source, which scripts/surse-debian.sh enables (root or sudo).
set -euo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
latime="${2:-64}"
case "$latime" in
  64) gazda=x86_64-w64-mingw32 implicit="$radacina/build/curl-windows" ;;
  32) gazda=i686-w64-mingw32 implicit="$radacina/build/curl-windows32" ;;
  *) echo "LATIME is 32 or 64, not $latime" >&2; exit 2 ;;
esac
dosar="${1:-$implicit}"
[ -n "$dosar" ] || dosar="$implicit"
mkdir -p "$dosar"
dosar="$(cd "$dosar" && pwd)"
tinta="$dosar/bin/curl.exe"

if [ -x "$tinta" ] && [ -f "$dosar/bin/libwinpthread-1.dll" ]; then
  echo "$tinta"
  exit 0
fi

bash "$radacina/scripts/surse-debian.sh"
command -v "$gazda-gcc" >/dev/null || { echo "$gazda-gcc is missing (package gcc-mingw-w64-x86-64)" >&2; exit 1; }

# The sources, unpacked with Debian's patches applied, in a fresh folder.
surse_curl="$dosar/surse"
rm -rf "$surse_curl"
mkdir -p "$surse_curl"
(cd "$surse_curl" && apt-get source -qq curl >/dev/null 2>&1) || (cd "$surse_curl" && apt-get source curl)
arbore="$(find "$surse_curl" -mindepth 1 -maxdepth 1 -type d -name 'curl-*' -print -quit)"
[ -n "$arbore" ] || { echo "apt-get source curl left no curl-* folder" >&2; exit 1; }

# Out of tree, static, plain HTTP: everything a 4 KiB or a 1 GiB GET over loopback needs.
construire="$dosar/construire"
rm -rf "$construire"
mkdir -p "$construire"
cd "$construire"
"$arbore/configure" --host="$gazda" --build="$(gcc -dumpmachine)" \
  --disable-shared --enable-static --without-ssl --disable-ldap --disable-ldaps --disable-manual \
  --disable-docs --without-zlib --without-brotli --without-zstd --without-libpsl --without-libidn2 \
  --without-nghttp2 --without-libssh2 --without-librtmp --without-libgsasl \
  CFLAGS="-O2" LDFLAGS="-static-libgcc" >configure.log 2>&1 ||
  { tail -40 configure.log >&2; exit 1; }
make -C lib -j2 >make.log 2>&1 || { tail -40 make.log >&2; exit 1; }
make -C src -j2 >>make.log 2>&1 || { tail -40 make.log >&2; exit 1; }

mkdir -p "$dosar/bin"
"$gazda-strip" -o "$tinta.tmp" src/curl.exe
pthread="$("$gazda-gcc" -print-file-name=libwinpthread-1.dll)"
[ -f "$pthread" ] || pthread=/usr/$gazda/lib/libwinpthread-1.dll
cp "$pthread" "$dosar/bin/libwinpthread-1.dll"
mv "$tinta.tmp" "$tinta"
rm -rf "$construire" "$surse_curl"
echo "$tinta"
