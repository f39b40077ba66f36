#!/usr/bin/env bash
# Lets a machine whose kernel refuses i386 programs run them through qemu-user: registers
# /usr/bin/qemu-i386-static for i386 ELF files with binfmt_misc (flag F: the interpreter is opened
# now, so it also serves other mount namespaces). Only where the kernel itself refuses them: on a
# kernel that runs i386 programs an entry would send every one of them through the emulator.
# Idempotent; never changes or removes an entry that is there already. Needs root.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/alege-wine.sh"

binfmt=/proc/sys/fs/binfmt_misc
qemu=/usr/bin/qemu-i386-static
nume=qemu-i386

if [ ! -f "$PROGRAM_I386" ]; then
  echo "binfmt-i386: no $PROGRAM_I386 (32-bit Wine) to try; nothing registered" >&2
  exit 1
fi
if [ ! -e "$binfmt/register" ]; then
  mount -t binfmt_misc binfmt_misc "$binfmt" ||
    { echo "binfmt-i386: cannot mount binfmt_misc on $binfmt (root needed)" >&2; exit 1; }
fi
if interpret=$(emulator_i386 "$PROGRAM_I386"); then
  echo "binfmt-i386: i386 programs already run through $interpret"
  exit 0
fi
if nucleu_ruleaza_i386; then
  echo "binfmt-i386: the kernel runs i386 programs itself; nothing registered"
  exit 0
fi
[ -x "$qemu" ] || { echo "binfmt-i386: $qemu is missing (package qemu-user-static)" >&2; exit 1; }
if [ -e "$binfmt/$nume" ]; then
  echo "binfmt-i386: an entry $binfmt/$nume exists but does not take i386 programs; left as it is" >&2
  exit 1
fi
magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
masca='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
printf '%s' ":$nume:M::$magic:$masca:$qemu:F" > "$binfmt/register"
emulator_i386 "$PROGRAM_I386" >/dev/null ||
  { echo "binfmt-i386: registered $nume, yet it does not take $PROGRAM_I386" >&2; exit 1; }
echo "binfmt-i386: registered $binfmt/$nume: i386 programs run through $qemu"
