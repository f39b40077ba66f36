# Sourced by the scripts that run Windows programs. Decides how this machine runs i386 programs
# and so which Windows build the main suite runs on:
#   the i686 build (the product) under 32-bit Wine where the kernel runs i386 programs itself;
#   otherwise an x86_64 build of the same sources under 64-bit Wine. i386 programs that run only
#   through an emulator (scripts/binfmt-i386.sh) are far too slow for the main suite: only the
#   32-bit smoke suite (scripts/fum32.sh) uses that path.
# LANSATOR_WINE64=1 forces the 64-bit path on any machine.

# The repository, found when this file is sourced (the caller may change folder later).
DEPOZIT_LANSATOR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The 32-bit Wine loader: an i386 ELF program, the probe for both questions below.
PROGRAM_I386=/usr/lib/wine/wine

# Prints the interpreter of the enabled binfmt_misc entry that takes the ELF file $1, if any:
# such an entry runs it in place of the kernel (binfmt_misc is asked before the ELF loader).
emulator_i386() {
  local dosar=/proc/sys/fs/binfmt_misc intrare linie activ interpret deplasare magic masca antet i
  [ -f "$1" ] && [ "$(cat "$dosar/status" 2>/dev/null)" = enabled ] || return 1
  for intrare in "$dosar"/*; do
    case "${intrare##*/}" in register | status) continue ;; esac
    activ=0 interpret="" deplasare=0 magic="" masca=""
    while read -r linie; do
      case "$linie" in
        enabled) activ=1 ;;
        "interpreter "*) interpret="${linie#interpreter }" ;;
        "offset "*) deplasare="${linie#offset }" ;;
        "magic "*) magic="${linie#magic }" ;;
        "mask "*) masca="${linie#mask }" ;;
      esac
    done < "$intrare" 2>/dev/null
    [ "$activ" = 1 ] && [ -n "$magic" ] || continue
    [ -n "$masca" ] || masca=$(printf 'f%.0s' $(seq ${#magic}))
    antet=$(od -An -tx1 -v -j "$deplasare" -N $((${#magic} / 2)) "$1" | tr -d ' \n')
    [ "${#antet}" = "${#magic}" ] || continue
    for ((i = 0; i < ${#magic}; i += 2)); do
      (( ((16#${antet:i:2} ^ 16#${magic:i:2}) & 16#${masca:i:2}) == 0 )) || continue 2
    done
    echo "$interpret"
    return 0
  done
  return 1
}

# True when the kernel itself starts the i386 program (ask only when no emulator entry takes it).
nucleu_ruleaza_i386() {
  "$PROGRAM_I386" --version >/dev/null 2>&1
}

# Sets I386_CALE: "nativ" (the kernel runs i386 programs), "emulat" (they run through an
# emulator registered with binfmt_misc) or "niciuna"; I386_MOTIV says why, in one line.
cale_i386() {
  local interpret raspuns
  if [ ! -f "$PROGRAM_I386" ]; then
    I386_CALE=niciuna
    I386_MOTIV="32-bit Wine ($PROGRAM_I386, package wine32) is not installed"
    return
  fi
  interpret=$(emulator_i386 "$PROGRAM_I386") || interpret=""
  if raspuns=$("$PROGRAM_I386" --version 2>&1); then
    if [ -n "$interpret" ]; then
      I386_CALE=emulat
      I386_MOTIV="i386 programs run through $interpret (binfmt_misc), 32-bit Wine answered: $raspuns"
    else
      I386_CALE=nativ
      I386_MOTIV="the kernel runs i386 programs (32-bit Wine answered: $raspuns)"
    fi
  elif [ -n "$interpret" ]; then
    I386_CALE=niciuna
    I386_MOTIV="32-bit Wine fails through $interpret: ${raspuns##*: }"
  else
    I386_CALE=niciuna
    I386_MOTIV="the kernel refuses i386 programs (${raspuns##*: }) and no emulator takes them (scripts/binfmt-i386.sh registers one)"
  fi
}

# construieste_windows BUILD TOOLCHAIN TARGET...: configures the Release tree BUILD with the
# toolchain file TOOLCHAIN (relative to the repository) when it has no cache yet, then builds
# the targets.
construieste_windows() {
  local build="$1" toolchain="$2"
  shift 2
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$DEPOZIT_LANSATOR" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$DEPOZIT_LANSATOR/$toolchain" >/dev/null
  fi
  cmake --build "$build" -j "$(nproc)" --target "$@" >/dev/null
}

# Sets WINE_LATIME (32 or 64), WINE_TOOLCHAIN (toolchain file), WINE_BUILD_IMPLICIT (default
# build tree, relative to the repository) and WINE_MOTIV (why, one line), and I386_* above.
alege_wine() {
  cale_i386
  if [ "${LANSATOR_WINE64:-0}" = 1 ]; then
    WINE_LATIME=64
    WINE_MOTIV="LANSATOR_WINE64=1 forces the 64-bit path"
  elif [ "$I386_CALE" = nativ ]; then
    WINE_LATIME=32
    WINE_MOTIV="$I386_MOTIV"
  else
    WINE_LATIME=64
    WINE_MOTIV="this machine's kernel cannot run i386 programs: $I386_MOTIV"
  fi
  if [ "$WINE_LATIME" = 32 ]; then
    WINE_TOOLCHAIN=cmake/mingw-i686.cmake
    WINE_BUILD_IMPLICIT=build/windows
  else
    WINE_TOOLCHAIN=cmake/mingw-x86_64.cmake
    WINE_BUILD_IMPLICIT=build/windows64
  fi
}

# opreste_wine PREFIX...: ends the Wine server of each prefix that has one running, and with it
# every program still running there, then waits for it to go.
opreste_wine() {
  local prefix server
  for prefix in "$@"; do
    [ -f "$prefix/system.reg" ] || continue
    server=wineserver
    if grep -q '^#arch=win64' "$prefix/system.reg"; then server=/usr/lib/wine/wineserver64; fi
    WINEPREFIX="$prefix" timeout 60 "$server" -k >/dev/null 2>&1 || true
    WINEPREFIX="$prefix" timeout 60 "$server" -w >/dev/null 2>&1 || true
  done
}

# Prints every Wine prefix in the build trees of the repository (test prefixes, one a line).
prefixuri_wine() {
  find "$DEPOZIT_LANSATOR"/build -mindepth 2 -maxdepth 3 -name system.reg -printf '%h\n' 2>/dev/null
}
