#!/usr/bin/env bash
# orvane-data build refuses a world that places someone where play cannot put them, or a program's call
# play would not carry out as written, naming the line: a monster or a pile lying loose in rock, which no
# state of the cell's entries opens, or beyond the map's stored cells; the new game's start, a prison's
# way out, a town's portal or the arrival of a passage's key where the party cannot stand. A chest's pile
# in the chest's wall is reached through the chest.
set -eu
source "$(dirname "$0")/lib/refusals.sh" "$1" "$2"

level=worlds/base/maps/base_d1.txt
square=worlds/base/maps/base_s0804.txt
rat=$(line_of $level '^monster base_rat ')
wolf=$(line_of $level '^monster base_wolf ')
mail=$(line_of $level '^pile 3 ')
chest=$(line_of $level '^pile 1 ')
arrival=$(line_of $level '^entry base_d1_arrival ')
start=$(line_of $square '^entry base_start ')
stairs=$(line_of $square '^entry base_s0804_stairs ')
portal=$(line_of $square '^entry base_s0804townportal ')
jailexit=$(line_of $square '^entry base_s0804_jailexit ')

# Monsters and a pile: in the den's wall, in the rock of the level's top row, beyond the stored cells,
# and the rat's cell given a wall as its floor (a legend line more before the rat's).
refused "sed -i 's|^monster base_wolf id=2 x=19 y=2 |monster base_wolf id=2 x=18 y=0 |' $level" \
  "base_d1.txt:$wolf: monster id 2 stands at (18, 0), where \"bres_wall\" blocks"
refused "sed -i 's|^monster base_rat id=1 x=10 y=6 |monster base_rat id=1 x=30 y=6 |' $level" \
  "base_d1.txt:$rat: monster id 1 stands at (30, 6), beyond the map's stored cells"
refused "sed -i -e 's|^legend \\. floor=bres_floor_stone\$|&\\nlegend w floor=bres_wall|' \
  -e 's|^#\.######......L.###.####\$|#.########w...L.###.####|' $level" \
  "base_d1.txt:$((rat + 1)): monster id 1 stands at (10, 6), where the wall \"bres_wall\" is laid as the floor"
refused "sed -i 's|^pile 3 x=4 y=10 |pile 3 x=5 y=10 |' $level" \
  "base_d1.txt:$mail: pile 3 lies at (5, 10), where \"bres_wall\" blocks"
refused "sed -i 's|^pile 1 x=255 y=255 |pile 1 x=30 y=4 |' $level" \
  "base_d1.txt:$chest: pile 1 lies at (30, 4), beyond the map's stored cells"

# The party's places: the start, the town portal and the prison's way out in the cottage's wall, and
# the foot of the village stairs in the cellar's rock.
for change in "base_start x=16 y=13:$start: entry base_start puts the party at (15, 13), where \"bres_wall\" blocks: it is the new game's start" \
  "base_s0804townportal x=10 y=12:$portal: entry base_s0804townportal puts the party at (15, 13), where \"bres_wall\" blocks: it is the town portal's arrival" \
  "base_s0804_jailexit x=5 y=10:$jailexit: entry base_s0804_jailexit puts the party at (15, 13), where \"bres_wall\" blocks: it is a prison's way out"; do
  entry=${change%%:*}
  rest=${change#*:}
  refused "sed -i 's|^entry ${entry%% *} ${entry#* } |entry ${entry%% *} x=15 y=13 |' $square" "base_s0804.txt:$rest"
done
refused "sed -i 's|^entry base_d1_arrival x=19 y=8 |entry base_d1_arrival x=18 y=8 |' $level" \
  "base_d1.txt:$arrival: entry base_d1_arrival puts the party at (18, 8), where \"bres_wall\" blocks: it is the arrival of entry base_s0804_stairs (base_s0804.txt:$stairs)"

# A program's move of the party, or of a monster it makes, to a cell of the map it runs on: the sign's,
# run by its entry on the square, into the cottage's wall and past the tile's stored cells; the lever's,
# run in the level below, past its stored cells and, given as texts play reads as numbers, into the
# rock of the level's top row; a race's start program, run where a new game starts.
welcome=worlds/base/scripts/base_welcome.ors
lever=worlds/base/scripts/base_d1_lever.ors
seiry=worlds/base/scripts/base_startgameseiry.ors
sign=$(line_of $square '^entry base_s0804_sign ')
moved=$(line_of $welcome 'player.movepos(')
pulled=$(line_of $lever 'base_d1_door.open();')
for change in "$welcome@s|player.movepos(10, 10)|player.movepos(14, 12)|@$welcome line $moved: player.movepos puts the party at (14, 12) of the map base_s0804, where \"bres_wall\" blocks: the entry base_s0804_sign (base_s0804.txt:$sign) runs the program there" \
  "$welcome@s|player.movepos(10, 10)|player.movepos(25, 3)|@$welcome line $moved: player.movepos puts the party at (25, 3) of the map base_s0804, beyond the map's stored cells: the entry base_s0804_sign" \
  "$welcome@s|player.movepos(10, 10);|&\\n  createmonsterpos(\"base_rat\", 14, 12);|@$welcome line $((moved + 1)): createmonsterpos puts its monster at (14, 12) of the map base_s0804, where \"bres_wall\" blocks: the entry base_s0804_sign" \
  "$lever@s|base_d1_door.open();|&\\n  player.movepos(30, 4);|@$lever line $((pulled + 1)): player.movepos puts the party at (30, 4) of the map base_d1, beyond the map's stored cells: the entry base_d1_lever (base_d1.txt:$(line_of $level '^entry base_d1_lever '))" \
  "$lever@s|base_d1_door.open();|&\\n  player.movepos(\"5\", \"0\");|@$lever line $((pulled + 1)): player.movepos puts the party at (5, 0) of the map base_d1, where \"bres_wall\" blocks" \
  "$seiry@\$a player.movepos(15, 13);@$seiry line $(($(wc -l <"$source/sampledata/$seiry") + 1)): player.movepos puts the party at (15, 13) of the map base_s0804, where \"bres_wall\" blocks: a new game runs the program there, on its start base_start (base_s0804.txt:$start)"; do
  IFS='@' read -r file edit text <<<"$change"
  refused "sed -i '$edit' $file" "$text"
done

# Calls, each by its function's row of the game's table: arguments left out (play reads them as 0 or
# empty), a text where play reads a number, a number where it looks a name up, a call without an object
# where only the player answers (in a program and in a conversation's node), one that goes to an entry
# of a kind that does not answer it (the sign, a map object) or to no entry at all (a new game's program),
# and a move of the party to an entry of another world, which play does not make.
quest=$(line_of $seiry 'player.addquest(')
runs="the entry base_s0804_sign (base_s0804.txt:$sign) runs the program there"
talks=worlds/base/conversations.txt
for change in "$lever@s|base_d1_door.open();|&\\n  player.movepos(5);|@$lever line $((pulled + 1)): movepos takes 2 arguments (x,y), not 1" \
  "$welcome@s|player.movepos(10, 10);|&\\n  createmonsterpos(\"base_rat\", 15);|@$welcome line $((moved + 1)): createmonsterpos takes 3 arguments (monstertypeid,x,y), not 2" \
  "$welcome@s|player.movepos(10, 10)|player.receivegold(\"ten\")|@$welcome line $moved: receivegold's argument 1 is the text \"ten\", which play reads as the number 0" \
  "$welcome@s|player.movepos(10, 10)|createmonsterpos(15, 3, 4)|@$welcome line $moved: createmonsterpos's argument \"15\" is no monster type" \
  "$seiry@s|player.addquest(|addquest(|@$seiry line $quest: addquest is called without an object, so it goes to what runs the script, and only the player answers it: player.addquest" \
  "$talks@s|^script = player.clearcrime();|script = clearcrime();|@$talks line $(line_of $talks '^script = player.clearcrime();'): clearcrime is called without an object" \
  "$welcome@s|player.movepos(10, 10)|movepos(10, 10)|@$welcome line $moved: movepos is called without an object, so it goes to a map object, which does not answer it (a monster or the player does): $runs" \
  "$seiry@\$a receiveitem(\"base_dagger\", 1);@$seiry line $(($(wc -l <"$source/sampledata/$seiry") + 1)): receiveitem is called without an object, and no entry stands for it, so play ends the program there: a new game runs the program there" \
  "$welcome@s|player.movepos(10, 10)|player.move(\"isle_cove_arrival\")|@$welcome line $moved: player.move leads to \"isle_cove_arrival\", outside the world base the party stands in, and play moves it only within that: $runs"; do
  IFS='@' read -r file edit text <<<"$change"
  refused "sed -i '$edit' $file" "$text"
done

# The first chest's pile given the chest's cell in the wall: it builds, and the game opens it.
rm -rf "$out/chest" "$out/built"
cp -r "$source/sampledata" "$out/chest"
sed -i 's|^pile 1 x=255 y=255 |pile 1 x=0 y=4 |' "$out/chest/$level"
grep -q '^pile 1 x=0 y=4 ' "$out/chest/$level"
"$tool" build "$out/built" --source "$out/chest" >/dev/null
