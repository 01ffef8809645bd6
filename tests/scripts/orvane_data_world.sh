#!/usr/bin/env bash
# orvane-data world lists every record of the sample packages' and extra worlds' tables and programs, and a
# broken world ends in the fatal report.
set -eu
tool="$1/bin/orvane-data"
data="$1/sampledata-out"
sources="$2/sampledata/worlds"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

while read -r package id _; do
  case "$package" in "#"*|"") continue ;; esac
  "$tool" world "$data/pdbs/$package.pdb" > "$work/$id.txt"
  head -1 "$work/$id.txt" | grep -q "^world $id .* version=133 "
  # Every chunk of the version, in order, from record 4000 on.
  [ "$(grep -c "^chunk " "$work/$id.txt")" = 28 ]
  grep -q '^chunk media records 4000-' "$work/$id.txt"
  grep '^chunk ' "$work/$id.txt" | tail -1 | grep -q '^chunk maps records '
  # Every record of the package's texts is read back by the game's readers.
  for text in "$sources/$id"/*.txt; do
    [ -e "$text" ] || continue
    sed -n 's/^\[\([a-z]*\) \([^]]*\)\]$/\1 \2/p' "$text" | while read -r kind name; do
      [ "$kind" = picture ] && continue
      [ "$name" = - ] && name='(null)'
      grep -qF "  $kind $name" "$work/$id.txt" || { echo "$id: no $kind $name"; exit 1; }
    done
  done
  # And every named program of its scripts.
  for script in "$sources/$id"/scripts/*.ors; do
    [ -e "$script" ] || continue
    name=$(basename "$script" .ors)
    grep -q "^  program $name " "$work/$id.txt" || { echo "$id: no program $name"; exit 1; }
  done
done < <(cat "$2/sampledata/packages.txt" "$2/sampledata/worlds.txt")

# The extra world: its own header, global, item, map with its entries, and program.
grep -qx 'world isle title="The Isle of Gulls" version=133 kind=1 secondKind=0 surface=0x0 prefix=""' "$work/isle.txt"
grep -qx '  global isle_pearltaken' "$work/isle.txt"
grep -q '^  itemtype isle_pearl name="Gull Pearl" class="bres_gem" itemClass=13 ' "$work/isle.txt"
grep -q '^  map isle_cove "The Gulls'"'"' Cove" dungeon 35x35 area 0,0,9,6$' "$work/isle.txt"
grep -q '^    entry isle_cove_arrival id=1 x=4 y=3 flags=1$' "$work/isle.txt"
grep -q '^  program isle_cove_nest ' "$work/isle.txt"
# The meadow's teleport leads to it.
grep -q '^    entry base_s0805_toisle id=[0-9]* x=16 y=2 flags=5$' "$work/base.txt"

grep -qx '  global base_wellcoins' "$work/base.txt"
grep -q '^  sound base_wind external=1$' "$work/base.txt"
grep -q '^chunk sounds records [0-9]*-[0-9]* tags 44 count 65$' "$work/bsnd.txt"
grep -q '^  page bres_intro2 .* thirdText="bres_introseen"$' "$work/bres.txt"
grep -q '^  attribute base_intelligence number=4 name="Intelligence" abbreviation="Int"$' "$work/base.txt"
# Looks with their walk frames; spells, NPCs, skies and scenes.
grep -q '^  look bres_villageman category=4 pictures=28 stored=10 walkFrames=8 largeSet=0 ' "$work/bres.txt"
grep -q '^  look bres_wolf category=2 pictures=12 stored=12 walkFrames=8 largeSet=1 ' "$work/bres.txt"
grep -q '^  look bres_cyclops category=1 pictures=12 stored=7 walkFrames=8 largeSet=0 ' "$work/bres.txt"
grep -q '^  monster base_cyclops look="bres_cyclops" ' "$work/base.txt"
grep -q '^chunk spells records [0-9]*-[0-9]* tags 3 count 26$' "$work/base.txt"
grep -q '^  npc base_npcmerchant .* shopLevel=1 shopCategories=145 purse=200 .* cardPurse=200 ' "$work/base.txt"
grep -q '^  itemtype base_crystalphial .* itemClass=8 .* price=100 .* level=1 frequency=1 .* effects=0 ' "$work/base.txt"
grep -q '^chunk skies records [0-9]*-[0-9]* tags 66 count 9$' "$work/base.txt"
# The maps with their entries, monsters and piles.
grep -q '^  map base_d1 "Under the Village" dungeon 35x35 area 0,0,24,12$' "$work/base.txt"
grep -q '^    entry base_d1_door id=1 x=7 y=3 flags=7$' "$work/base.txt"
grep -q '^    monster 1 type=1 x=10 y=6 entry=5 pile=0$' "$work/base.txt"
grep -q '^    pile 1 x=255 y=255 flags=1 loot=2$' "$work/base.txt"

# A broken world: the report names the database by its path and the record, and the status is not 0.
if "$tool" world "$2/tests/fixtures/pdb/world.pdb" > /dev/null 2> "$work/err.txt"; then
  echo "a broken world was listed"
  exit 1
fi
grep -q 'Core/SArchive at line 140. \[.*/tests/fixtures/pdb/world.pdb record 3999: expected tag 0x9E, found ' "$work/err.txt"
! "$tool" world "$work/missing.pdb" 2> /dev/null
echo ok
