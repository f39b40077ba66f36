#!/usr/bin/env bash
# wine-run.sh PREFIX PROGRAM [ARGS...]
# Runs a Windows program under Wine with a prefix kept in the build tree (never ~/.wine).
# LANSATOR_WINE_FERESTRE=1 for a prefix whose programs show windows on $DISPLAY (see below).
# The program's own width picks the loader: a PE32+ (x86_64) program runs under 64-bit Wine
# with a win64 prefix, anything else under 32-bit Wine with a win32 prefix. A program given by
# a bare name that is no file here (cmd, a program of the prefix) runs with the prefix's width.
# LANSATOR_WINE_WOW64=1: a 32-bit program runs instead in a win64 prefix (PREFIX-wow64), made
# and served by 64-bit Wine, through the 32-bit loader (WoW64): for machines that run i386
# programs only through an emulator, where setting up a win32 prefix never ends.
# The prefix is created once, under a lock, so parallel test runs do not race.
set -u
prefix="$1"; shift

# PE machine field: "8664" for x86_64, "14c" for i386; empty when PROGRAM is no PE file.
masina_pe() {
  [ -f "$1" ] || return 0
  local pe
  pe=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ') || return 0
  [ -n "$pe" ] && od -An -tx2 -j$((pe + 4)) -N2 "$1" 2>/dev/null | tr -d ' '
}

latime=""
case "$(masina_pe "$1")" in
  8664) latime=64 ;;
  14c) latime=32 ;;
esac
if [ -z "$latime" ]; then
  if grep -q '^#arch=win64' "$prefix/system.reg" 2>/dev/null; then latime=64; else latime=32; fi
fi
incarcator=""
if [ "$latime" = 32 ] && [ "${LANSATOR_WINE_WOW64:-0}" = 1 ]; then
  latime=64
  prefix="$prefix-wow64"
  incarcator=/usr/lib/wine/wine
fi

# /usr/bin/wine and /usr/bin/wineserver pick the 32-bit programs whenever wine32 is installed,
# even on a kernel that cannot run them: the 64-bit path names its programs itself.
if [ "$latime" = 64 ]; then
  export WINEARCH=win64
  wine=/usr/lib/wine/wine64
  wineserver=/usr/lib/wine/wineserver64
  export WINESERVER="$wineserver"
else
  export WINEARCH=win32
  wine=wine
  wineserver=wineserver
fi
export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
      DISPLAY= "$wine" wineboot -i >/dev/null 2>&1
      "$wineserver" -w
    fi
  ) 9>"$prefix.lock"
fi
# A server that outlives each program by a while: without it every test pays Wine's start-up.
# Its helper processes are started here, away from the caller's output pipes, which they would
# otherwise hold open (and a test runner waits for those to close).
# Wine's desktop process takes the display of the server's first program: a prefix that shows
# windows (LANSATOR_WINE_FERESTRE=1) keeps $DISPLAY there, or no window of it could show.
afisaj=""
if [ "${LANSATOR_WINE_FERESTRE:-0}" = 1 ]; then afisaj="${DISPLAY:-}"; fi
(
  flock 8
  if "$wineserver" -p "${LANSATOR_WINESERVER_SECUNDE:-20}" </dev/null >/dev/null 2>&1 8>&-; then
    DISPLAY="$afisaj" "$wine" cmd /c exit </dev/null >/dev/null 2>&1 8>&-
  fi
) 8>"$prefix.server.lock"
exec "${incarcator:-$wine}" "$@"
