#!/bin/sh
# disc_mic.sh monteaza|demonteaza DOSAR
# A 256 KiB tmpfs for the full-disk download test. Mounting needs root; when the filesystem
# cannot be mounted the test finds none and reports itself skipped, so this never fails.
dosar=$2
case "$1" in
  monteaza)
    mkdir -p "$dosar"
    if mountpoint -q "$dosar"; then umount "$dosar"; fi
    mount -t tmpfs -o size=256k lansator-disc-mic "$dosar" ||
      echo "the small filesystem could not be mounted at $dosar"
    ;;
  demonteaza)
    if mountpoint -q "$dosar"; then umount "$dosar"; fi
    ;;
esac
exit 0
