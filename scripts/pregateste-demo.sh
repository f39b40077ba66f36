# Sourced by the demo commands: installs what is missing, builds publicare (build/native) and the
# given targets of the Windows build this machine can run, builds the two demo releases (signed
# with DEMO_CHEIE, by default the test key that Windows build trusts), and makes a fresh game
# folder. Sets radacina, DEMO_BUILD_NATIV, DEMO_BUILD_WINDOWS, WINE_* (from
# scripts/alege-wine.sh), gazda (the demo host's folder), port and joc (the game folder).
#   pregateste_demo TARGET...
pregateste_demo() {
  radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  cd "$radacina"
  bash scripts/setup.sh
  source scripts/alege-wine.sh
  alege_wine
  echo "demo: the launcher runs from $WINE_BUILD_IMPLICIT ($WINE_LATIME-bit Wine): $WINE_MOTIV"

  local jobs
  jobs="$(nproc)"
  export DEMO_BUILD_NATIV="${DEMO_BUILD_NATIV:-$radacina/build/native}"
  export DEMO_BUILD_WINDOWS="${DEMO_BUILD_WINDOWS:-$radacina/$WINE_BUILD_IMPLICIT}"
  # The same settings as scripts/test.sh; only the programs the demo needs.
  cmake -S . -B "$DEMO_BUILD_NATIV" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLANSATOR_SANITIZERE=ON >/dev/null
  cmake --build "$DEMO_BUILD_NATIV" -j "$jobs" --target publicare
  cmake -S . -B "$DEMO_BUILD_WINDOWS" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$WINE_TOOLCHAIN" >/dev/null
  cmake --build "$DEMO_BUILD_WINDOWS" -j "$jobs" --target "$@"

  # The launcher accepts only manifests signed with a key it is built with.
  export DEMO_CHEIE="${DEMO_CHEIE:-$DEMO_BUILD_WINDOWS/cheie-test/privee.pem}"
  [ -f "$DEMO_CHEIE" ] || { echo "demo: missing $DEMO_CHEIE (a Windows build with tests makes it)" >&2; exit 1; }
  gazda="$DEMO_BUILD_WINDOWS/demo-host"
  port="${DEMO_PORT:-18080}"
  demo-host/demo-host.sh build "$gazda"

  joc="${DEMO_DOSAR:-$(mktemp -d /tmp/lansator-demo-XXXXXX)}"
  mkdir -p "$joc"
  echo "demo: game folder $joc"
}
