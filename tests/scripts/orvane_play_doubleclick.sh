#!/usr/bin/env bash
# orvane-play's doubleclick is a double click to the game: on the items page, where a double click
# on a book reads it, the race's book opens on its reading page.
set -eu
build="$(cd "$1" && pwd)"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cat > "$out/run.play" <<PLAY
newgame
wait 10
key Return
wait 10
key I
wait 5
state $out/states.jsonl
# The fifth cell of the grid's first row at 1920x1080: the race's book.
doubleclick 728 154
wait 5
state $out/states.jsonl
PLAY
"$build/bin/orvane-play" --data "$build/sampledata-out" --script "$out/run.play"
sed -n 1p "$out/states.jsonl" | grep -q '"inventory": {"mode": 0,.*"grid": \["[^"]*", "[^"]*", "[^"]*", "[^"]*", "base_race_etherim_book"' ||
  { echo "the race's book is not in the fifth cell"; sed -n 1p "$out/states.jsonl"; exit 1; }
sed -n 2p "$out/states.jsonl" | grep -q '"inventory": {"mode": 6,.*"Lore of the Etherim"' ||
  { echo "the double click read no book"; sed -n 2p "$out/states.jsonl"; exit 1; }
echo ok
