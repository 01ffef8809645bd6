#!/usr/bin/env bash
# orvane-data media lists the built packages' media chunks; a broken chunk ends in the fatal report.
set -eu
build="$1"
tool="$build/bin/orvane-data"
data="$build/sampledata-out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$tool" media "$data" OrvaneRes >"$work/res.txt"
grep -qx 'picture 1 bres_head34 file 128x128 scale 1 sprite 56x56' "$work/res.txt"
grep -qE '^picture [0-9]+ bres_sign01 record:4001 64x40 scale 1 sprite 64x40$' "$work/res.txt"
grep -qE '^picture [0-9]+ bres_barrel01 file 64x64 scale 2 sprite 56x56$' "$work/res.txt"
grep -qE '^variant [0-9]+ bres_wallstone_moss base bres_wallstone data 0$' "$work/res.txt"
grep -qE '^variant [0-9]+ bres_flower06red base bres_flower06 data 0$' "$work/res.txt"
# The pictures other parts of the build paint under worlds/bres/ are in the chunk too.
grep -qE '^picture [0-9]+ bres_head00_raceundead file ' "$work/res.txt"

# The archive holds the same chunk.
"$tool" media "$build/bin/data.pak" OrvaneBase >"$work/base.txt"
grep -qx 'variant 1 base_flower06red2 base bres_flower06 data 0' "$work/base.txt"

# A wrong tag on the '<' record: the fatal report, status 1.
mkdir -p "$work/broken/pdbs"
cp "$data/pdbs/OrvaneRes.pdb" "$work/broken/pdbs/"
offset=$("$tool" pdb "$work/broken/pdbs/OrvaneRes.pdb" | awk -F'\t' '$1 == 4000 { print $2 }')
printf '=' | dd of="$work/broken/pdbs/OrvaneRes.pdb" bs=1 seek="$offset" conv=notrunc status=none
status=0
"$tool" media "$work/broken" OrvaneRes >/dev/null 2>"$work/err.txt" || status=$?
[ "$status" -eq 1 ] || { echo "status $status"; cat "$work/err.txt"; exit 1; }
grep -q 'Error in Core/SArchive at line 140' "$work/err.txt" || { cat "$work/err.txt"; exit 1; }

# The world listing reads the same chunk, nothing loaded.
"$tool" world "$data/pdbs/OrvaneRes.pdb" >"$work/world.txt"
grep -qE '^  picture bres_sign01 record=4001$' "$work/world.txt"
grep -qE '^  picture bres_barrel01 scale=2$' "$work/world.txt"
grep -qE '^  variant bres_flower06red base="bres_flower06" dataLength=0 record=[0-9]+$' "$work/world.txt"
