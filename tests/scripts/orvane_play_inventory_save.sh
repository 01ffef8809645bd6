#!/usr/bin/env bash
# The inventory's pages are kept in the save: the doll hidden on the items page, the spells tab turned
# back from page 1 to page 8 with Q, Escape, then the save; orvane-data save prints the block.
set -eu
build="$(cd "$1" && pwd)"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
play="$build/bin/orvane-play"
data="$build/bin/orvane-data"

cat > "$out/run.play" <<PLAY
newgame
wait 10
key Return
wait 10
key I
wait 5
# The doll's hide button, the lower right corner of the items page at 1920x1080.
click 1861 1037
wait 5
key P
wait 5
state $out/states.jsonl
key Q
wait 5
state $out/states.jsonl
key Escape
wait 5
state $out/states.jsonl
save $out/pages.save
PLAY
"$play" --data "$build/sampledata-out" --script "$out/run.play"
grep -c . "$out/states.jsonl" | grep -qx 3
sed -n 1p "$out/states.jsonl" | grep -q '"code": 4, .*"inventory": {"mode": 3, "subPage": 0, "spellPage": 1,'
sed -n 2p "$out/states.jsonl" | grep -q '"code": 4, .*"inventory": {"mode": 3, "subPage": 0, "spellPage": 8,'
sed -n 3p "$out/states.jsonl" | grep -q '"code": 1, .*"spellPage": 8,'
"$data" save "$out/pages.save" > "$out/pages.txt"
[ "$(grep '^inventory\.' "$out/pages.txt" | tr '\n' ' ')" = "inventory.mode: 3 inventory.previousMode: 0 inventory.characterSubPage: 0 inventory.equipmentHidden: 1 inventory.itemFilter: 0 inventory.effectFilter: 0 inventory.questFilter: 0 inventory.spellPage: 8 " ]
echo ok
