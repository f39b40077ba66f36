#!/bin/sh
# disc_mic.sh monteaza|demonteaza DOSAR
# Small tmpfs volumes for the engine's disk tests, each marked by a file "montat": 256 KiB at
# DOSAR for the full-disk download test, and 1 MiB at DOSAR/spatiu for the free-space test (its
# own volume, so that the two tests may run at once). Mounting needs root; when it fails the
# tests find no marker and report themselves skipped, so this never fails.
dosar=$2
demonteaza() {
  for punct in "$dosar/spatiu" "$dosar"; do
    if mountpoint -q "$punct"; then umount "$punct"; fi
  done
}
# monteaza CALE MARIME: the marker lives on the small filesystem, so it is seen only while that is mounted.
monteaza() {
  mkdir -p "$1"
  if mount -t tmpfs -o "size=$2" lansator-disc-mic "$1"; then
    : >"$1/montat"
  else
    echo "the small filesystem could not be mounted at $1"
  fi
}
case "$1" in
  monteaza)
    demonteaza
    monteaza "$dosar" 256k
    monteaza "$dosar/spatiu" 1m
    ;;
  demonteaza)
    demonteaza
    ;;
esac
exit 0
