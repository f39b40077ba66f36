#!/usr/bin/env bash
# The whole test suite from a fresh clone: set-up, the native build (sanitizers on), the 32-bit
# Windows build (the product, built on every machine), then every test natively and under Wine.
# The Windows tests run on the build this machine can run (scripts/alege-wine.sh): the 32-bit
# one, or a 64-bit build of the same sources where the kernel cannot run i386 programs; then the
# 32-bit smoke suite (scripts/fum32.sh) runs the shipped 32-bit programs on every machine.
set -euo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$radacina"

bash scripts/setup.sh
bash scripts/verifica-straturi.sh
source scripts/alege-wine.sh
alege_wine
# Every Wine server the suite started ends with it, also when it fails or is interrupted: a
# server left behind keeps running whatever program of its prefix still runs.
opreste_servere() {
  local prefixuri
  mapfile -t prefixuri < <(prefixuri_wine)
  opreste_wine "${prefixuri[@]}"
}
trap opreste_servere EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

jobs="$(nproc)"
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANSATOR_SANITIZERE=ON >/dev/null
cmake --build build/native -j "$jobs"
cmake -S . -B build/windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build build/windows -j "$jobs"
bash scripts/verifica-pe32.sh build/windows
# The product's programs must not trust the key its tests sign with.
python3 tests/aplicatie/cheie_test_absenta.py \
  "$(openssl ec -in build/windows/cheie-test/privee.pem -pubout -outform DER 2>/dev/null | tail -c 65 | od -An -tx1 -v | tr -d ' \n')" \
  --fara build/windows/source/tools/Lansator/{Lansator,LansatorConsola}.exe \
  --cu build/windows/source/tools/Lansator/{LansatorDemo,LansatorConsolaDemo}.exe
bash scripts/verifica-incarcare.sh build/windows
if [ "$WINE_LATIME" = 64 ]; then
  cmake -S . -B "$WINE_BUILD_IMPLICIT" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$WINE_TOOLCHAIN" >/dev/null
  cmake --build "$WINE_BUILD_IMPLICIT" -j "$jobs"
  bash scripts/verifica-incarcare.sh "$WINE_BUILD_IMPLICIT"
fi
echo "test: the Windows tests run on $WINE_BUILD_IMPLICIT ($WINE_LATIME-bit Wine): $WINE_MOTIV"

# Every test has a time limit: its own (TIMEOUT), else CTest's default below. Each program under
# Wine has one too (scripts/wine-run.sh), after which it is ended with every process it started.
status=0
(cd build/native && ctest --output-on-failure --timeout 600 -j "$jobs") || status=1
# The crash-point checker's figures and seed, which CTest keeps only in its log for a passed test.
grep -h -e '^stari pe punct' -e '^puncte de cadere:' build/native/Testing/Temporary/LastTest.log | sed 's/^/test: /' || true
# A failed test runs once more only when its own output shows that Wine failed it, not the test
# (scripts/reia-esecurile-wine.py: the one rerun rule); every other failure stands. The window
# scenarios drive a real window under a virtual display, one at a time.
junit_wine="$radacina/$WINE_BUILD_IMPLICIT/teste-wine.xml"
(cd "$WINE_BUILD_IMPLICIT" && ctest --output-on-failure --timeout 600 -j "$jobs" -E '^fereastra\.' \
  --output-junit "$junit_wine") || python3 scripts/reia-esecurile-wine.py "$WINE_BUILD_IMPLICIT" "$junit_wine" || status=1
junit_ferestre="$radacina/$WINE_BUILD_IMPLICIT/teste-ferestre.xml"
(cd "$WINE_BUILD_IMPLICIT" && ctest --output-on-failure -R '^fereastra\.' --output-junit "$junit_ferestre") ||
  python3 scripts/reia-esecurile-wine.py "$WINE_BUILD_IMPLICIT" "$junit_ferestre" || status=1
# The shipped 32-bit programs themselves, also where only an emulator runs them.
fum32="$(mktemp)"
bash scripts/fum32.sh 2>&1 | tee "$fum32" || status=1
echo "test: the Windows tests ran on $WINE_BUILD_IMPLICIT ($WINE_LATIME-bit Wine): $WINE_MOTIV"
echo "test: $(grep -m 1 '^fum32: 32-bit path:' "$fum32" || echo 'fum32: 32-bit path: unknown, the smoke suite did not say')"
grep '^fum32: .* smoke suite:' "$fum32" | sed 's/^/test: /' || true
rm -f "$fum32"
exit $status
