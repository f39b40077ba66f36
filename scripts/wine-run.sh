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
# A program that crashes ends at once, failing the run: no debugger starts in these prefixes.
# LANSATOR_WINE_SECUNDE (default 900, 0 for none): past this many seconds the program is ended,
# with every process it started, and the run fails saying so.
# LANSATOR_WINE_CURATA=1 (test programs): nothing the program started outlives it, and an exit
# code other than 0 is named on standard error.
set -u
prefix="$(realpath -m "$1")"; shift  # Wine takes only an absolute WINEPREFIX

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

# Wine's desktop process takes the display of the server's first program: a prefix that shows
# windows (LANSATOR_WINE_FERESTRE=1) keeps $DISPLAY there, or no window of it could show.
afisaj=""
if [ "${LANSATOR_WINE_FERESTRE:-0}" = 1 ]; then afisaj="${DISPLAY:-}"; fi

# True when the prefix's registry on disk names no debugger for unhandled exceptions.
fara_depanator() {
  awk '/^\[/ { cheie = index($0, "[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion\\\\AeDebug]") == 1 }
       cheie && $0 == "\"Debugger\"=\"\"" { gasit = 1 }
       END { exit !gasit }' "$prefix/system.reg" 2>/dev/null
}
if [ ! -f "$prefix/system.reg" ] || ! fara_depanator; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    nou=0
    if [ ! -f "$prefix/system.reg" ]; then
      DISPLAY= "$wine" wineboot -i >/dev/null 2>&1
      "$wineserver" -w
      nou=1
    fi
    # Wine's debugger would print a long report after a crash and, under an emulator, can run
    # for longer than any test: an empty Debugger starts none (an absent one starts winedbg).
    # Both views of the key, for 32-bit programs in a win64 prefix. Imported again until the
    # server has written it to disk, which costs one short process.
    if ! fara_depanator; then
      printf '%s\r\n' REGEDIT4 "" \
        '[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\AeDebug]' '"Auto"="1"' '"Debugger"=""' "" \
        '[HKEY_LOCAL_MACHINE\Software\Wow6432Node\Microsoft\Windows NT\CurrentVersion\AeDebug]' '"Auto"="1"' '"Debugger"=""' \
        >"$prefix/fara-depanator.reg"
      DISPLAY="$afisaj" "$wine" reg import "Z:$(realpath "$prefix/fara-depanator.reg")" </dev/null >/dev/null 2>&1 9>&-
      # A new prefix is left as wineboot leaves it, with no server running.
      if [ "$nou" = 1 ]; then "$wineserver" -w; fi
    fi
  ) 9>"$prefix.lock"
fi
# A server that outlives each program by a while: without it every test pays Wine's start-up.
# Its helper processes are started here, away from the caller's output pipes, which they would
# otherwise hold open (and a test runner waits for those to close).
(
  flock 8
  if "$wineserver" -p"${LANSATOR_WINESERVER_SECUNDE:-20}" </dev/null >/dev/null 2>&1 8>&-; then
    DISPLAY="$afisaj" "$wine" cmd /c exit </dev/null >/dev/null 2>&1 8>&-
  fi
) 8>"$prefix.server.lock"

# The watchdog is no child of the program (its parent exits at once) and holds none of the
# caller's files, so the caller waits for the program alone. At the limit it names the program on
# the program's own standard error, then kills (SIGKILL) every process of this run: Wine starts a
# program's child programs detached from it, so they are found by a mark in their environment,
# which they inherit.
limita="${LANSATOR_WINE_SECUNDE:-900}"
rulare="$$.$(date +%s%N)"
if [ "$limita" != 0 ]; then
  program=$$
  (
    (
      exec </dev/null >/dev/null 2>&1
      if timeout "$limita" tail --pid="$program" -f /dev/null; then
        # With LANSATOR_WINE_CURATA=1 (test programs) nothing the program started outlives it: a
        # child that Wine never finished starting, orphaned by a kill, would hold the caller's
        # output open, and CTest would wait for it until its own time limit.
        [ "${LANSATOR_WINE_CURATA:-0}" = 1 ] || exit 0
        sleep 1
        # Wine's own services, started on demand, serve the other programs of the prefix.
        for p in $(grep -lzx "LANSATOR_WINE_RULARE=$rulare" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3); do
          tr '\0' ' ' <"/proc/$p/cmdline" 2>/dev/null | grep -qiE 'wineserver|windows.system32' || kill -KILL "$p"
        done
        exit 0
      fi
      kill -0 "$program" 2>/dev/null || exit 0
      procese="$(grep -lzx "LANSATOR_WINE_RULARE=$rulare" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 | tr '\n' ' ')"
      echo "wine-run: ${1##*/} still ran after its time limit of $limita s (LANSATOR_WINE_SECUNDE): killed with every process it started (pids ${procese% })" \
        >>"/proc/$program/fd/2"
      kill -KILL $procese
    ) &
  )
fi
export LANSATOR_WINE_RULARE="$rulare"
[ "${LANSATOR_WINE_CURATA:-0}" = 1 ] || exec "${incarcator:-$wine}" "$@"
# A test program's exit code is named when it is not 0, so that a run that printed nothing still
# says how it ended.
"${incarcator:-$wine}" "$@"
cod=$?
[ "$cod" = 0 ] || echo "wine-run: ${1##*/} ended with exit code $cod" >&2
exit "$cod"
