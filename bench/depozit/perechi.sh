#!/usr/bin/env bash
# perechi.sh VECHI NOU [BUILD_NATIV]
# Bytes of a fresh install and of an update from VECHI to NOU (two folders of a real release)
# through the store (bench_depozit_octeti) beside the same release as one solid `zstd -19`
# stream, `rsync -c --no-whole-file --stats` (bytes sent plus received) and the sum of
# `zstd -19 --long=27 --patch-from=OLD NEW` over the files that changed, and `zsync` (each changed
# file's control file made by zsyncmake at its defaults, fetched by zsync with the old file as
# its seed from nginx on loopback: the bytes nginx sent, headers included, and its requests).
# Goals: the fresh install
# within 1.25 x the solid stream; the update never above rsync, at least 10 x below it on text,
# and within 1.2 x the patches plus the index.
set -euo pipefail
radacina="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$radacina/bench/aplicatie/comun.sh"
vechi="$(cd "$1" && pwd)" nou="$(cd "$2" && pwd)"
nativ="${3:-$radacina/build/bench-nativ}"
[ -f "$nativ/build.ninja" ] || cmake -S "$radacina" -B "$nativ" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DLANSATOR_TESTE=OFF >/dev/null
cmake --build "$nativ" --target bench_depozit_octeti >/dev/null
program="$(find "$nativ" -name bench_depozit_octeti -type f -perm -u+x -print -quit)"
lucru="$(mktemp -d)"
trap 'rm -rf "$lucru"' EXIT

"$program" "$vechi" "$nou" "$lucru/depozit" | tee "$lucru/depozit.txt"
solid=$(tar -C "$nou" -cf - . | zstd -19 -T0 -q -c | wc -c)
echo "solid zstd -19 of the new release: $solid bytes"
cp -a "$vechi" "$lucru/tinta"
rsync_octeti=$(rsync -r -c --no-whole-file --stats "$nou/" "$lucru/tinta/" |
  awk '/Total bytes sent/ {gsub(",", "", $4); s=$4} /Total bytes received/ {gsub(",", "", $4); r=$4} END {print s + r}')
echo "rsync -c --no-whole-file: $rsync_octeti bytes sent and received"
petice=0
while IFS= read -r -d '' fisier; do
  cale="${fisier#"$nou"/}"
  if [ -f "$vechi/$cale" ]; then
    cmp -s "$vechi/$cale" "$fisier" && continue
    n=$(zstd -19 --long=27 -q -c --patch-from="$vechi/$cale" "$fisier" 2>/dev/null | wc -c)
  else
    n=$(zstd -19 -q -c "$fisier" | wc -c)
  fi
  petice=$((petice + n))
done < <(find "$nou" -type f -print0)
echo "zstd --patch-from over the changed files (new files compressed): $petice bytes"

# zsync from nginx on loopback, which logs every request's bytes sent.
mkdir -p "$lucru/date/nou" "$lucru/zsync"
porneste_nginx "$lucru" "$lucru/acces.log"
n_zsync=0
while IFS= read -r -d '' fisier; do
  cale="${fisier#"$nou"/}"
  [ -f "$vechi/$cale" ] && cmp -s "$vechi/$cale" "$fisier" && continue
  n_zsync=$((n_zsync + 1))
  ln -s "$fisier" "$lucru/date/nou/$n_zsync"
  zsyncmake -o "$lucru/date/nou/$n_zsync.zsync" -u "http://$adresa/date/nou/$n_zsync" "$fisier" >/dev/null 2>&1
  samanta=()
  [ -f "$vechi/$cale" ] && samanta=(-i "$vechi/$cale")
  (cd "$lucru/zsync" && zsync -q "${samanta[@]}" -o "$n_zsync" "http://$adresa/date/nou/$n_zsync.zsync" >/dev/null)
  cmp -s "$lucru/zsync/$n_zsync" "$fisier" || { echo "zsync made another $cale" >&2; exit 1; }
done < <(find "$nou" -type f -print0)
sleep 0.5  # nginx writes its log line once the answer is sent
read -r zsync_octeti zsync_cereri < <(awk '{s += $1; n++} END {print s + 0, n + 0}' "$lucru/acces.log")
echo "zsync over the $n_zsync changed files: $zsync_octeti bytes sent by the host (control files included), $zsync_cereri requests"
python3 - "$lucru/depozit.txt" "$solid" "$rsync_octeti" "$petice" "$zsync_octeti" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
solid, rsync, petice, zsync = (int(x) for x in sys.argv[2:6])
instalare = int(re.search(r"fresh install: .*?, (\d+) bytes on the wire", text).group(1))
actualizare = int(re.search(r"update: .*?, (\d+) bytes on the wire", text).group(1))
index = int(re.search(r"update: .*\(index (\d+)\)", text).group(1))
print("fresh install / solid zstd -19: %.2f (goal: at most 1.25)" % (instalare / solid))
print("update / rsync: %.4f (goal: at most 1; at most 0.1 on text)" % (actualizare / rsync))
print("update / zsync: %.4f" % (actualizare / zsync))
print("update / (patches + index): %.2f (goal: at most 1.2)" % (actualizare / (petice + index)))
PY
