# Sourced by the scripts that run Windows programs. Decides which Windows build this machine can
# run, by trying to run a 32-bit program:
#   the i686 build (the product) under 32-bit Wine where i386 programs run;
#   otherwise an x86_64 build of the same sources under 64-bit Wine.
# LANSATOR_WINE64=1 forces the 64-bit path on any machine.
# Sets WINE_LATIME (32 or 64), WINE_TOOLCHAIN (toolchain file), WINE_BUILD_IMPLICIT (default
# build tree, relative to the repository) and WINE_MOTIV (why, one line).
alege_wine() {
  local incercare
  if [ "${LANSATOR_WINE64:-0}" = 1 ]; then
    WINE_LATIME=64
    WINE_MOTIV="LANSATOR_WINE64=1 forces the 64-bit path"
  elif incercare=$(/usr/lib/wine/wine --version 2>&1); then
    WINE_LATIME=32
    WINE_MOTIV="this machine runs i386 programs (32-bit Wine answered: $incercare)"
  else
    WINE_LATIME=64
    WINE_MOTIV="this machine cannot run i386 programs (32-bit Wine: ${incercare##*: })"
  fi
  if [ "$WINE_LATIME" = 32 ]; then
    WINE_TOOLCHAIN=cmake/mingw-i686.cmake
    WINE_BUILD_IMPLICIT=build/windows
  else
    WINE_TOOLCHAIN=cmake/mingw-x86_64.cmake
    WINE_BUILD_IMPLICIT=build/windows64
  fi
}
