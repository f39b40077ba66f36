#!/usr/bin/env bash
# wine-run.sh PREFIX PROGRAM [ARGS...]
# Runs a Windows program under Wine with a prefix kept in the build tree (never ~/.wine).
# The prefix is created once, under a lock, so parallel test runs do not race.
set -u
prefix="$1"; shift
export WINEPREFIX="$prefix" WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
      DISPLAY= wineboot -i >/dev/null 2>&1
      wineserver -w
    fi
  ) 9>"$prefix.lock"
fi
# A server that outlives each program by a while: without it every test pays Wine's start-up.
# Its helper processes are started here, away from the caller's output pipes, which they would
# otherwise hold open (and a test runner waits for those to close).
(
  flock 8
  if wineserver -p "${LANSATOR_WINESERVER_SECUNDE:-20}" </dev/null >/dev/null 2>&1 8>&-; then
    DISPLAY= wine cmd /c exit </dev/null >/dev/null 2>&1 8>&-
  fi
) 8>"$prefix.server.lock"
exec wine "$@"
