#!/usr/bin/env bash
# orvane-data save on the fuzz seeds and on files that are not saves.
set -eu
tool="$1/bin/orvane-data"
seeds="$2/fuzz/corpus/fuzz_save"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$tool" save "$seeds/current.save" > "$work/current.txt"
head -10 "$work/current.txt" > "$work/head.txt"
cat > "$work/head.expected" <<'OUT'
version: 133
map: Green Hills
time: Jour: 2, 1:00 am
thumbnail: 256x144
player: Ysolde, 37 hit points
current: base / base_s0609, start location 2
world: base "Orvane" from record 3010
world: isle "The Isle" from record 3023
dictionaries: 1 item types, 1 monster types, 1 spells
map notes: 3 on 2 maps
OUT
diff -u "$work/head.expected" "$work/head.txt"
grep -qx 'records: 25' "$work/current.txt"
[ "$(sed -n '13p' "$work/current.txt" | cut -f1)" = 3000 ]
[ "$(grep -P '^\d+\t' "$work/current.txt" | tail -1 | cut -f1)" = 3006 ]
# The globals after the record table, one line each with integers as digits and texts quoted.
[ "$(grep '^global ' "$work/current.txt")" = "$(printf 'global gate_open = -77\nglobal innkeeper = "Hild"')" ]
# Then the player record field by field, in record order.
grep -qx 'player.name: Ysolde' "$work/current.txt"
grep -qx 'player.health: 37' "$work/current.txt"
[ "$(grep -n '^player.name: ' "$work/current.txt" | cut -d: -f1)" -lt "$(grep -n '^player.effects: ' "$work/current.txt" | cut -d: -f1)" ]
# The exploration block, field by field, as the game reads it.
[ "$(grep '^exploration\.' "$work/current.txt" | tr '\n' ' ')" = 'exploration.facing: 270 exploration.cellX: 19 exploration.cellY: 21 exploration.previousCellX: 18 exploration.previousCellY: 21 exploration.drawDistance: 7 exploration.lastStepDirection: 3 exploration.gameMinutes: 1500 exploration.cloudLevel: 60 exploration.skyName: "bres_sky_dusk" exploration.rainStrength: 420 exploration.rainTarget: 500 exploration.rainCountdown: 12 exploration.rainDirection: -1 exploration.playMode: 1 exploration.jailFlag: 1 exploration.jailStart: 1400 exploration.jailMapName: "base_town" ' ]
# Last the inventory block, field by field.
[ "$(grep '^inventory\.' "$work/current.txt" | tr '\n' ' ')" = "inventory.mode: 2 inventory.previousMode: 1 inventory.characterSubPage: 2 inventory.equipmentHidden: 1 inventory.itemFilter: 4 inventory.effectFilter: 1 inventory.questFilter: 2 inventory.spellPage: 5 " ]

"$tool" save "$seeds/version126.save" > "$work/old.txt"
grep -qx 'thumbnail: 80x50' "$work/old.txt"
! grep -q '^map notes' "$work/old.txt"

! "$tool" save "$2/tests/fixtures/pdb/world.pdb" 2> "$work/err.txt"
grep -q 'not a save' "$work/err.txt"
! "$tool" save "$work/missing.save" 2> /dev/null
# Neither a folder nor a FIFO is opened as a save, and the FIFO is never waited on (only such a wait
# meets the time limit).
mkdir "$work/Save1.save"
mkfifo "$work/Save2.save"
for slot in Save1.save Save2.save; do
  ! timeout 300 "$tool" save "$work/$slot" 2> "$work/err.txt"
  grep -q 'cannot open' "$work/err.txt"
done
echo ok
