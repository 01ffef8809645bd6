#!/usr/bin/env bash
# orvane-play makes and saves a character on the sample data; orvane-data save reads the player back.
set -eu
build="$(cd "$1" && pwd)"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
play="$build/bin/orvane-play"
data="$build/bin/orvane-data"

printf 'wait 2\nnewgame Brannoc 3 2,5,1,9,15,14\nwait 2\nsave %s\n' "$out/named.save" |
  "$play" --data "$build/sampledata-out" --script -
"$data" save "$out/named.save" > "$out/named.txt"
grep -qx 'player.name: Brannoc' "$out/named.txt"
# The summary line reads the player whole: its items and spells through the dictionaries.
grep -q '^player: Brannoc, [0-9]* hit points$' "$out/named.txt"
grep -qx 'player.level: 1' "$out/named.txt"
grep -qx 'player.race: 3' "$out/named.txt"
grep -qx 'player.skillOrder: 2 5 1 9 15 14 3 4 6 7 8 10 11 12 13 16 17 18 19 20' "$out/named.txt"

# The race's start program runs on entering the world: its quest and its global are saved.
printf 'wait 2\nnewgame Brannoc 2 2,5,1,9,15,14\nwait 2\nsave %s\n' "$out/started.save" |
  "$play" --data "$build/sampledata-out" --script -
"$data" save "$out/started.save" > "$out/started.txt"
grep -qx 'player.race: 2' "$out/started.txt"
grep -q '^player.quests: \(.* \)\?base_quest_welcome:' "$out/started.txt"
grep -q '^global base_started = [0-9][0-9]*$' "$out/started.txt"

# Without choices, the creation defaults.
printf 'wait 2\nnewgame\nsave %s\n' "$out/default.save" | "$play" --data "$build/sampledata-out" --script -
"$data" save "$out/default.save" > "$out/default.txt"
grep -qx 'player.name: Joueur' "$out/default.txt"
grep -qx 'player.level: 1' "$out/default.txt"

# A save beside a state line: the save's time text and exploration block tell the same place and time.
printf 'wait 2\nnewgame\nwait 5\nstate %s\nsave %s\n' "$out/state.jsonl" "$out/beside.save" |
  "$play" --data "$build/sampledata-out" --script -
"$data" save "$out/beside.save" > "$out/beside.txt"
field() { grep -o "\"$1\": -\?[0-9]*" "$out/state.jsonl" | head -1 | sed 's/.*: //'; }
minutes=$(field minutes)
[ -n "$minutes" ]
grep -qx "exploration.gameMinutes: $minutes" "$out/beside.txt"
grep -qx "exploration.cellX: $(field x)" "$out/beside.txt"
grep -qx "exploration.cellY: $(field y)" "$out/beside.txt"
grep -qx "exploration.facing: $(field facing)" "$out/beside.txt"
grep -qx "exploration.rainStrength: $(field rain)" "$out/beside.txt"
grep -qx "exploration.cloudLevel: $(field cloud)" "$out/beside.txt"
hour=$(( minutes % 1440 / 60 ))
clock=$(( hour % 12 == 0 ? 12 : hour % 12 ))
half=$([ "$hour" -lt 12 ] && echo am || echo pm)
grep -qx "$(printf 'time: Jour: %d, %d:%02d %s' $(( minutes / 1440 + 1 )) $clock $(( minutes % 60 )) $half)" "$out/beside.txt"

# A relative user folder names the caller's folder: the quick save lands below it.
(cd "$out" && printf 'wait 2\nnewgame\nwait 10\nkey Return\nwait 10\nkey F5\nwait 10\n' |
  "$play" --data "$build/sampledata-out" --user rel --script -)
[ -s "$out/rel/saved/Orvane/QuickSave.save" ]
"$data" save "$out/rel/saved/Orvane/QuickSave.save" | grep -q '^player: Joueur, [0-9]* hit points$'

# Bad choices are refused with the line named.
for line in 'newgame Brannoc 6 1,2,3,4,5,6' 'newgame Brannoc 2 1,2,3,4,5,5' 'newgame Brannoc 2 1,2,3' 'newgame Brannoc'; do
  rc=0
  printf '%s\n' "$line" | "$play" --data "$build/sampledata-out" --script - 2> "$out/err.txt" || rc=$?
  [ "$rc" = 2 ] || { echo "\"$line\" gave status $rc"; exit 1; }
  grep -q 'line 1: newgame takes' "$out/err.txt"
done
echo ok
