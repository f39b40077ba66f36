#!/bin/sh
# disc_mic.sh monteaza|demonteaza DOSAR
# A 256 KiB tmpfs for the full-disk download test, marked by a file "montat". Mounting needs
# root; when it fails the test finds no marker and reports itself skipped, so this never fails.
dosar=$2
case "$1" in
  monteaza)
    mkdir -p "$dosar"
    if mountpoint -q "$dosar"; then umount "$dosar"; fi
    # The marker lives on the small filesystem, so it is seen only while that is mounted.
    if mount -t tmpfs -o size=256k lansator-disc-mic "$dosar"; then
      : >"$dosar/montat"
    else
      echo "the small filesystem could not be mounted at $dosar"
    fi
    ;;
  demonteaza)
    if mountpoint -q "$dosar"; then umount "$dosar"; fi
    ;;
esac
exit 0
