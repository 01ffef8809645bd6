#!/usr/bin/env bash
# orvane-data build reads its sources as their author wrote them and refuses, at the file and line,
# what the game would not run or never find: a script its interpreter ends, a name given twice, an entry
# off its cell; a refused build leaves nothing behind.
set -eu
source "$(dirname "$0")/lib/refusals.sh" "$1" "$2"

# Scripts: each is walked as the game's interpreter runs it, both ways of every if, and refused at its
# line with the interpreter's outcome: the sack whose condition was left open, the empty sack's message
# (a way the first run of the sack never takes), a conversation node's script line, and a character the
# script language has no token for.
supplies=worlds/base/scripts/base_d1_supplies.ors
for change in "s|^if (evtuse()) {|if (evtuse( {|:$supplies line 2: the game's interpreter ends the program here: outcome 19 \"rvalue required\"" \
  "s|message(\"The sack is empty.\");|message(\"The sack is empty.\";|:$supplies line 9: the game's interpreter ends the program here: outcome 6 \"unexpected ;\"" \
  "s|^  }$|  } }|:$supplies line 11: the game's interpreter ends the program here: outcome 9 \"unexpected }\""; do
  refused "sed -i '${change%%:*}' $supplies" "${change#*:}"
done
clear=$(line_of worlds/base/conversations.txt '^script = player.clearcrime();')
refused "sed -i 's|^script = player.clearcrime();|script = player.clearcrime(;|' worlds/base/conversations.txt" \
  "worlds/base/conversations.txt line $clear: [node 2]"' script: the game'"'"'s interpreter ends the program here: outcome 6 "unexpected ;"'
refused "sed -i 's|^    message(\"The sack is empty.\");|    message(\"The sack is empty.\") \$;|' $supplies" \
  "$supplies line 9: unexpected character '\$'"

# A name given twice where the game finds the first: in one world's tables (each naming both lines),
# across the pictures of its list and its scenes, a race's section, an entry or a legend code of a map,
# and the game data's records and streams.
for change in "worlds/base/items.txt|\n[itemtype base_dagger]\nname = Dagger\nclass = bres_knife\nitemClass = 1\nsubclass = 1\nprice = 5\n|worlds/base/items.txt line @: the item type \"base_dagger\" is given twice, first at line 10" \
  "worlds/bsnd/sounds.txt|\n[sound bsnd_click]\nkind = click\nlength = 40\npitch = 900\n|worlds/bsnd/sounds.txt line @: the sound \"bsnd_click\" is given twice, first at line 5" \
  "worlds/bres/faces.txt|\n[face bres_head00_raceetherim]\n|worlds/bres/faces.txt line @: the face \"bres_head00_raceetherim\" is given twice, first at line 5" \
  "worlds/base/globals.txt|\n[global base_started]\n|worlds/base/globals.txt line @: the global \"base_started\" is given twice, first at line 2" \
  "worlds/base/spells.txt|\n[spell base_spellheal]\nname = Heal\n|worlds/base/spells.txt line @: the spell \"base_spellheal\" is given twice, first at line 5" \
  "worlds/base/monsters.txt|\n[monster base_rat]\nlook = bres_rat\nname = Rat\nstats = 1 3 1 8 20 1 4 2 1 1\n|worlds/base/monsters.txt line @: the monster type \"base_rat\" is given twice, first at line 6" \
  "worlds/base/conversations.txt|\n[conversation base_greetsmith]\nlist = named\n[node 1]\ntext = Well met.\n|worlds/base/conversations.txt line @: the named conversation \"base_greetsmith\" is given twice, first at line 34" \
  "worlds/base/races.txt|\n[race base_rasvim]\nname = Rasvim\nability = base_ability_rasvim\ndescription = Risen.\n|worlds/base/races.txt line @: the race \"base_rasvim\" is given twice, first at line 8" \
  "worlds/bres/pictures.txt|picture bres_wallstone 128 wallstone file\n|pictures.txt line @: the picture \"bres_wallstone\" is given twice, first at line 22" \
  "worlds/bres/pictures.txt|picture bres_intro1 128 wallstone file\n|pictures.txt line @: the picture \"bres_intro1\" is given twice, first at $out/broken/worlds/bres/scenes.txt line 26" \
  "worlds/base/maps/base_d1.txt|entry base_d1_door x=7 y=3\n|base_d1.txt:@: the entry base_d1_door is given twice, first at line 59" \
  "worlds/base/maps/base_d1.txt|legend D floor=bres_floor_stone\n|base_d1.txt:@: the legend of 'D' is given twice, first at line 23" \
  "sounds.txt|4031 click 45 1900\n|sounds.txt line @: the record 4031 is given twice, first at sounds.txt line 2" \
  "sounds.txt|3286 click 45 1900\n|sounds.txt line @: the record 3286 is given twice, first at interface.txt line 61" \
  "music.txt|music/title 72 A3\n|music.txt line @: the stream music/title is given twice, first at line 2"; do
  file=${change%%|*}
  rest=${change#*|}
  # The added name's line: after the file's last, and after the blank line the text may start with.
  text=${rest%%|*}
  at=$(($(wc -l <"$source/sampledata/$file") + 1))
  [ "${text:0:2}" != '\n' ] || at=$((at + 1))
  expected=${rest#*|}
  refused "printf '$text' >>$file" "${expected/@/$at}"
done
# Two worlds may give one name: the world the game opens first gives the record. The isle's copy of a
# global passes, and the build goes on to the music.
refused "printf '\n[global base_started]\n' >>worlds/isle/globals.txt; sed -i '2s/ A3 / Q9 /' music.txt" \
  'music.txt line 2: music/title note 1: bad note "Q9"'

# An entry line whose cell is not the one the grid holds it on: play would look for its door there.
level=worlds/base/maps/base_d1.txt
for change in "s|^entry base_d1_door x=7 y=3 |entry base_d1_door x=8 y=3 |:59: entry base_d1_door stands at (8, 3), but the grid holds it at (7, 3), the 'D' of line 23" \
  "s|^entry base_d1_door x=7 y=3 |entry base_d1_door |:59: entry base_d1_door stands on no cell, but the grid holds it at (7, 3), the 'D' of line 23"; do
  refused "sed -i '${change%%:*}' $level" "base_d1.txt:${change#*:}"
done

# Refusals name the file, the line, the section and the field; a map's area, which the grid's rows are
# read by, at its own line.
square=worlds/base/maps/base_s0804.txt
for change in "worlds/base/monsters.txt|/^\[monster base_rat\]/,/^$/s/^level = 1$/level = 300/|worlds/base/monsters.txt line 10: [monster base_rat] level: \"300\" is not a number from 0 to 255" \
  "worlds/base/items.txt|17s/^weight = 80$/weight = 70000/|worlds/base/items.txt line 17: [itemtype base_dagger] weight: \"70000\" is not a number from 0 to 65535" \
  "worlds/base/items.txt|86s/^effect = skill 5 key=3$/effect = skill 5 key=300/|worlds/base/items.txt line 86: [itemtype base_flamesword] effect: \"300\" is not a number from 0 to 255" \
  "worlds/base/mapobjects.txt|25s/^flags = 0x41$/flags = 0x10000/|worlds/base/mapobjects.txt line 25: [mapobject base_well] flags: \"0x10000\" is not a number from 0 to 65535" \
  "worlds/base/surface.txt|s/^size 9 9$/size 9 x/|worlds/base/surface.txt line 3: size height: \"x\" is not a number from 0 to 65535" \
  "worlds/base/surface.txt|s/^start 3$/start 1/|worlds/base/surface.txt line $(line_of worlds/base/surface.txt '^start '): the start-location code 1 names the start map base_s0403, which the world lacks" \
  "worlds/base/surface.txt|/^start /d|worlds/base/surface.txt: no start line: the start-location code 1 names the start map base_s0403, which the world lacks" \
  "worlds/base/surface.txt|s/^size 9 9$/&\\nsize 9 10/|worlds/base/surface.txt line 4: size is given twice, first at line 3: only one is read" \
  "worlds/base/surface.txt|s/^prefix base_s$/prefix base_t/|worlds/base/surface.txt line 2: the prefix \"base_t\" does not name the surface tile base_s0703 (" \
  "sounds.txt|s/^4031  click  45 /4031  click  45x /|sounds.txt line 2: 4031 MS: \"45x\" is not a number from 1 to 2000" \
  "music.txt|2s/ A3 / Q9 /|music.txt line 2: music/title note 1: bad note \"Q9\"" \
  "worlds.txt|\$a OrvaneShort|worlds.txt line 4: expected NAME ID TITLE" \
  "$level|s/^legend D floor=bres_floor_stone /legend D floor=bres_floor_stone bogus=1 /|base_d1.txt:23: 'D': unknown part bogus" \
  "$level|s/@base_d1_door /@base_d1_nosuch /|base_d1.txt:23: no entry line names base_d1_nosuch" \
  "$level|45s/Q/!/|base_d1.txt:45: no legend for '!' at (5, 1)" \
  "$level|90s/flags=0x02/flags=0x102/|base_d1.txt:90: monster flags: \"0x102\" is not a number from 0 to 255" \
  "$level|95s/count=1/count=one/|base_d1.txt:95: loot count: \"one\" is not a number from 0 to 255" \
  "$level|s/^area 24 12$/area 0 0/|base_d1.txt:$(line_of $level '^area '): area W: \"0\" is not a number from 1 to 35" \
  "$square|s/^area 21 21$/area 21 22/|base_s0804.txt:$(line_of $square '^area '): area H: \"22\" is not a number from 1 to 21" \
  "$square|s/^area 21 21$/&\\n&/|base_s0804.txt:$(($(line_of $square '^area ') + 1)): the area is given twice, first at line $(line_of $square '^area ')" \
  "$square|/^area 21 21$/d|base_s0804.txt:$(($(line_of $square '^grid$') - 1)): a grid before the map's area: \"area W H\" comes first"; do
  file=${change%%|*}
  rest=${change#*|}
  refused "sed -i '${rest%%|*}' $file" "${rest#*|}"
done

# A prefix in a world without surface tiles names none of them.
refused "printf 'prefix isle_s\n' >worlds/isle/surface.txt" \
  'worlds/isle/surface.txt line 1: the prefix "isle_s" names no surface tile of the world'

# Built: what play takes as written: an item class without a hand animation, blanks after a grid row,
# a monster's flags in hexadecimal, numbers a script gives as texts.
rm -rf "$out/good" "$out/built"
cp -r "$source/sampledata" "$out/good"
sed -i '0,/^animation = /{/^animation = /d}' "$out/good/worlds/bres/items.txt"
sed -i 's|^#\.######......L.###.####$|&  |' "$out/good/$level"
sed -i '0,/^flags = 12$/s||flags = 0x0C|' "$out/good/worlds/base/monsters.txt"
welcome=worlds/base/scripts/base_welcome.ors
sed -i 's|player.movepos(10, 10)|player.movepos("10", "10")|' "$out/good/$welcome"
[ "$(grep -c '^animation = ' "$out/good/worlds/bres/items.txt")" -lt "$(grep -c '^animation = ' "$source/sampledata/worlds/bres/items.txt")" ]
grep -q 'L\.###\.####  $' "$out/good/$level"
grep -q '^flags = 0x0C$' "$out/good/worlds/base/monsters.txt"
grep -q 'movepos("10", "10")' "$out/good/$welcome"
"$tool" build "$out/built" --source "$out/good" >/dev/null 2>"$out/err.txt" || { cat "$out/err.txt"; exit 1; }

# Sources saved with a byte order mark and CRLF line ends read as the same text: every world, the
# interface, the sounds and the lists pass, and the build goes on to the last line of the music.
refused "for file in \$(find . -name '*.txt' -o -name '*.ors'); do
    sed -i -e 's/\$/\r/' -e '1s/^/\xEF\xBB\xBF/' \$file
  done
  sed -i '\$s/ C4/ Q9/' music.txt" 'music.txt line 7: music/tavern note 1: bad note "Q9"'

# The game's own open refuses what the sources cannot show (a map of the sounds, which the game opens
# before any wall texture, without a floor of its own): the refusal names the source that wrote the
# record, the cause and the record. The earlier build in the output stays as it was, and no archive is
# written.
cp -r "$build/sampledata-out" "$out/kept"
rm -rf "$out/broken"
cp -r "$source/sampledata" "$out/broken"
mkdir -p "$out/broken/worlds/bsnd/maps"
printf 'title The Bell Loft\narea 1 1\nlegend .\ngrid\n.\n' >"$out/broken/worlds/bsnd/maps/bsnd_loft.txt"
if "$tool" build "$out/kept" --source "$out/broken" --pak "$out/kept.pak" 2>"$out/err.txt"; then
  echo "a map without a floor was built"
  exit 1
fi
grep -qF "$out/broken/worlds/bsnd/maps: the game does not open what was built: Map \"bsnd_loft\" has no floor of its own and no world opened so far a wall texture, in \"pdbs/OrvaneSound.pdb record " "$out/err.txt" ||
  { cat "$out/err.txt" && exit 1; }
diff -r "$build/sampledata-out" "$out/kept"
if [ -e "$out/kept.pak" ] || ls -A "$out" | grep -q '^\.kept'; then
  echo "the refused build left files behind"
  exit 1
fi
