#!/usr/bin/env bash
# The whole test suite from a fresh clone: set-up, the native build (sanitizers on) and the
# 32-bit Windows build, then every test natively and under Wine.
set -euo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$radacina"

bash scripts/setup.sh

jobs="$(nproc)"
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANSATOR_SANITIZERE=ON >/dev/null
cmake --build build/native -j "$jobs"
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build build/windows -j "$jobs"

status=0
(cd build/native && ctest --output-on-failure -j "$jobs") || status=1
(cd build/windows && ctest --output-on-failure -j "$jobs") || status=1
exit $status
