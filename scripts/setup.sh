#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test the launcher.
# Idempotent: packages already present are skipped.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

packages=(
  cmake ninja-build g++ make pkg-config
  g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-i686-dev
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  nlohmann-json3-dev googletest libssl-dev libzstd-dev dpkg-dev
  wine wine64 wine32:i386
  xvfb xdotool imagemagick x11-utils
  fonts-liberation  # Liberation Serif: Wine's generic serif family, the text fallback
  nginx-light openssl python3 coreutils e2fsprogs util-linux
  qemu-user-static  # runs the 32-bit smoke suite where the kernel refuses i386 programs
  zstd rsync zsync  # the store's byte benchmarks compare against them
)
# npm fetches the typefaces; a Node.js installed by other means usually brings its own npm.
if ! command -v npm >/dev/null 2>&1; then packages+=(nodejs npm); fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "setup: adding the i386 architecture (for wine32)"
  $SUDO dpkg --add-architecture i386
  need_update=1
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if [ -n "${need_update:-}" ] || [ ! -f /var/lib/apt/periodic/lansator-updated ] || ! apt-cache policy wine32:i386 2>/dev/null | grep -q Candidate; then
    $SUDO apt-get update -qq
    $SUDO mkdir -p /var/lib/apt/periodic && $SUDO touch /var/lib/apt/periodic/lansator-updated
  fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
else
  echo "setup: all packages present"
fi

# nginx must not run as a system service: the tests start their own instances.
if command -v systemctl >/dev/null 2>&1; then $SUDO systemctl disable --now nginx >/dev/null 2>&1 || true; fi

# The pinned typefaces the launcher embeds (npm registry, checked by SHA-256).
bash "$(dirname "${BASH_SOURCE[0]}")/fonturi.sh"

# zstd for the Windows builds, from Debian's source package of the native library's version.
bash "$(dirname "${BASH_SOURCE[0]}")/zstd-windows.sh"
