#!/usr/bin/env bash
# orvane-data build refuses a name of a world's sources that finds nothing where play would look for it,
# naming the file and line that use it, before anything is painted; a name play has a rule of its own
# for (a passage into a world the game lacks) builds.
set -eu
source "$(dirname "$0")/lib/refusals.sh" "$1" "$2"

worlds="$source/sampledata/worlds"

# Passages: a teleport without its key, stairs to an entry no map of the world has, stairs that ask before
# leading into another world (play asks only for its own world's entries, and does nothing).
d1=worlds/base/maps/base_d1.txt
teleport=$(line_of worlds/base/maps/base_d1.txt '^entry base_d1_teleport1 ')
stairs=$(line_of worlds/base/maps/base_d1.txt '^entry base_d1_stairs ')
for change in "s| key=base_d1_teleport2\$||:$teleport: entry base_d1_teleport1: its bres_teleport has no destination in its entry's key" \
  "s|key=\"base_s0804_fromd1#|key=\"base_s0804_nowhere#|:$stairs: entry base_d1_stairs: its bres_stair01 leads to \"base_s0804_nowhere\", which no map of the world \"base\" holds" \
  "s|key=\"base_s0804_fromd1#|key=\"isle_cove_home#|:$stairs: entry base_d1_stairs: its bres_stair01 asks its question before leading to \"isle_cove_home\", outside its world \"base\""; do
  refused "sed -i '${change%%:*}' $d1" "base_d1.txt:${change#*:}"
done

# World ids are compared as written: the isle's id in capitals, its folder named so too, leaves the
# village's teleport to "isle_cove_arrival" without a world; without its folder the id names nothing.
toisle=$(line_of worlds/base/maps/base_s0805.txt '^entry base_s0805_toisle ')
refused "sed -i 's|^OrvaneIsle   isle |OrvaneIsle   ISLE |' worlds.txt; mv worlds/isle worlds/ISLE" \
  "base_s0805.txt:$toisle: entry base_s0805_toisle: its bres_teleport leads to \"isle_cove_arrival\", an entry of the world \"ISLE\", which play looks for in a world \"isle\""
refused "sed -i 's|^OrvaneIsle   isle |OrvaneIsle   ISLE |' worlds.txt" 'worlds.txt line 3: the world id ISLE names no folder worlds/ISLE of the sources'
refused "sed -i 's|^OrvaneBase   base |OrvaneBase   BASE |' packages.txt; mv worlds/base worlds/BASE" \
  'packages.txt line 3: the package OrvaneBase has the world id BASE, but the game finds it by the id base'

# An entry's program and a door's key that no world has.
sign=$(line_of worlds/base/maps/base_s0804.txt '^entry base_s0804_sign ')
refused "sed -i 's|program=base_welcome |program=base_nowelcome |' worlds/base/maps/base_s0804.txt" \
  "base_s0804.txt:$sign: entry base_s0804_sign: program=base_nowelcome is no program of any world's scripts"
door=$(line_of worlds/base/maps/base_d1.txt '^entry base_d1_dendoor ')
refused "sed -i 's|^\\(entry base_d1_dendoor .*\\)\$|\\1 key=base_nokey|' $d1" \
  "base_d1.txt:$door: entry base_d1_dendoor: the door bres_door01 opens with the key \"base_nokey\", which is no item type"

# Records of the tables naming what no world has: an NPC, a spell, a sound, a portrait, an interior, a
# fire, a spell effect, a variant, a missile; a greeting no world has, or one of a world the game opens
# later (an NPC takes the conversations read before it).
for change in "base/monsters.txt@[monster base_villager]@s|^npc = base_npctalker\$|npc = base_npcnone|@npc \"base_npcnone\" is no NPC of any world" \
  "base/monsters.txt@[monster base_cyclops]@0,/name=base_spellfirebolt/s||name=base_spellnone|@the spell of an effect \"base_spellnone\" is no spell of any world" \
  "bres/looks.txt@[look bres_skeleton]@0,/^attackSound = bsnd_grunt\$/s||attackSound = bsnd_nogrunt|@attackSound \"bsnd_nogrunt\" is no sound of any world" \
  "bres/looks.txt@[look bres_cyclops]@s|^paralysed = bres_cyclops_stone\$|paralysed = bres_cyclops_clay|@paralysed \"bres_cyclops_clay\" is no media variant" \
  "bres/looks.txt@[look bres_cyclops]@s|^missile = bres_fpsthrow\$|missile = bres_fpsfling|@missile \"bres_fpsfling\" is no item animation" \
  "base/npcs.txt@[npc base_npcsmith]@0,/^portrait = bres_guard\$/s||portrait = bres_head99|@portrait \"bres_head99\" is no face or monster look" \
  "base/npcs.txt@[npc base_npcsmith]@s|^interior = base_shop\$|interior = base_noshop|@interior \"base_noshop\" is no interior" \
  "base/npcs.txt@[npc base_npcsmith]@s|^greeting = base_greetsmith\$|greeting = base_greetnone|@greeting \"base_greetnone\" is no named conversation of a conversations.txt of its world or of one the game opens before it" \
  "bres/mapobjects.txt@[mapobject bres_teleport]@s|^sound1 = bsnd_teleport\$|sound1 = bsnd_noteleport|@sound1 \"bsnd_noteleport\" is no sound" \
  "bres/mapobjects.txt@[mapobject bres_gate01]@0,/^linked = bres_animfire\$/s||linked = bres_nofire|@linked \"bres_nofire\" is no map object" \
  "base/spells.txt@[spell base_spellfirebolt]@0,/^aimed = bres_firebolt\$/s||aimed = bres_nobolt|@aimed \"bres_nobolt\" is no spell effect" \
  "base/races.txt@[race base_seiry]@s|^ability = base_ability_seiry\$|ability = base_ability_seirx|@ability \"base_ability_seirx\" is no ability" \
  "bres/items.txt@[itemclass bres_sword]@s|^icon = bres_isword\$|icon = bres_iswordx|@icon \"bres_iswordx\" is no item picture" \
  "bres/items.txt@[itemclass bres_sword]@0,/^animation = bres_fpsswing\$/s||animation = bres_fpsstab|@animation \"bres_fpsstab\" is no item animation" \
  "bres/items.txt@[itemanimation bres_fpsfist]@0,/^sound = bsnd_swing\$/s||sound = bsnd_noswing|@sound \"bsnd_noswing\" is no sound" \
  "base/skies.txt@[sky base_skyday0]@0,/^period = day\$/s||second = base_skyday9\nperiod = day|@second \"base_skyday9\" is no picture" \
  "bres/scenes.txt@[page bres_intro2]@s|^script = bres_introseen\$|script = bres_introunseen|@script \"bres_introunseen\" is no program" \
  "bres/items.txt@[itempicture bres_ipotion]@s|^variants = bres_ipotionblue\$|variants = bres_ipotionteal|@variants \"bres_ipotionteal\" is no media variant" \
  "bres/looks.txt@[look bres_cyclops]@s|^paralysed = bres_cyclops_stone\$|&\nvariants = bres_cyclops_clay|@variants \"bres_cyclops_clay\" is no media variant"; do
  IFS='@' read -r file section edit text <<<"$change"
  refused "sed -i '$edit' worlds/$file" "worlds/$file line $(line_of "worlds/$file" "^\\$section")"': '"$section $text"
done
# An effect naming a spell or a disease no world has: the scroll would cast nothing, the ingredient
# resist nothing.
for change in "name=base_spellburninghand@base_spellburningfoot@the spell of an effect" \
  "name=base_fever@base_feverish@the disease of an effect"; do
  IFS='@' read -r named other field <<<"$change"
  at=$(line_of worlds/base/items.txt "$named")
  header=$(head -n "$at" "$worlds/base/items.txt" | grep -n '^\[' | tail -1)
  refused "sed -i '0,/$named/s||name=$other|' worlds/base/items.txt" \
    "worlds/base/items.txt line ${header%%:*}: ${header#*:} $field \"$other\" is no"
done
refused "printf '[conversation isle_greethello]\nlist = named\n' >worlds/isle/conversations.txt
  sed -i 's|^greeting = base_greetsmith\$|greeting = isle_greethello|' worlds/base/npcs.txt" \
  "worlds/base/npcs.txt line $(line_of worlds/base/npcs.txt '^\[npc base_npcsmith\]'): [npc base_npcsmith] greeting \"isle_greethello\" is no named conversation of a conversations.txt of its world or of one the game opens before it"

# A picture play loads by name and shows nothing without: a cut-scene page's, an interior's frame.
refused "sed -i 's|^\[page bres_credits1\]\$|[page bres_credits9]|' worlds/bres/scenes.txt" \
  "worlds/bres/scenes.txt line $(line_of worlds/bres/scenes.txt '^\[page bres_credits1\]'): [page bres_credits9] the page's picture \"bres_credits9\" is no picture"
refused "sed -i 's|^frame = base_shop1 |frame = base_shop9 |' worlds/base/interiors.txt" \
  "worlds/base/interiors.txt line $(line_of worlds/base/interiors.txt '^frame = base_shop1 '): [interior base_shop] frame \"base_shop9\" is no picture"
# The key of a monster's entry names the NPC its scripts and its talk find.
scarecrow=$(line_of worlds/base/maps/base_yewyard.txt '^entry base_yewyard_scarecrow ')
refused "sed -i 's|^\(entry base_yewyard_scarecrow .*\)\$|\1 key=base_npcnone|' worlds/base/maps/base_yewyard.txt" \
  "base_yewyard.txt:$scarecrow: entry base_yewyard_scarecrow: key=base_npcnone is no NPC of any world of the game"

# A name a script passes as a literal to a function that looks it up, in a program and in a
# conversation's node: a global, a cut-scene, a skill, the door a lever opens, the ship's destination.
supplies=worlds/base/scripts/base_d1_supplies.ors
refused "sed -i 's|setglobal(\"base_d1_suppliestaken\"|setglobal(\"base_d1_suppliestakex\"|' $supplies" \
  "$supplies line $(line_of $supplies 'setglobal("base_d1_suppliestaken"'): setglobal's argument \"base_d1_suppliestakex\" is no global"
talestone=worlds/base/scripts/base_s0805_talestone.ors
refused "sed -i 's|playscene(\"bres_credits\"|playscene(\"bres_creditz\"|' $talestone" \
  "$talestone line $(line_of $talestone 'playscene("bres_credits"'): playscene's argument \"bres_creditz\" is no cut-scene"
craft=worlds/base/scripts/base_wharf_craftkit.ors
refused "sed -i 's|addskillvalue(\"base_repair\"|addskillvalue(\"base_repaix\"|' $craft" \
  "$craft line $(line_of $craft 'addskillvalue("base_repair"'): addskillvalue's argument \"base_repaix\" is no skill"
lever=worlds/base/scripts/base_d1_lever.ors
refused "sed -i 's|base_d1_door\\.|base_d1_doox.|' $lever" \
  "$lever line $(line_of $lever 'base_d1_door\.'): the object of open \"base_d1_doox\" is no entry of a map"
talk=worlds/base/conversations.txt
refused "sed -i '0,/setglobal(\"base_welcomed\"/s||setglobal(\"base_welcomex\"|' $talk" \
  "$talk line $(line_of $talk 'setglobal("base_welcomed"'): setglobal's argument \"base_welcomex\" is no global"
refused "sed -i 's|movebyship(\"base_wharf_arrival\"|movebyship(\"base_wharf_arrivax\"|' $talk" \
  "$talk line $(line_of $talk 'movebyship("base_wharf_arrival"'): movebyship's argument leads to \"base_wharf_arrivax\", which no map of the world \"base\" holds"
# The ship's destination found, but on a cell of rock: the party would land inside the wall.
wharf=worlds/base/maps/base_wharf.txt
refused "sed -i 's|^entry base_wharf_arrival x=1 y=2|entry base_wharf_arrival x=0 y=2|' $wharf" \
  "base_wharf.txt:$(line_of $wharf '^entry base_wharf_arrival ')), which puts the party at (0, 2), where \"bres_wall\" blocks"

# Portraits play shows only as faces: the one creation shows first, the one it shows for a race, and
# every head creation offers.
refused "sed -i '/^\[face bres_head00_raceetherim\]\$/d' worlds/bres/faces.txt" \
  'worlds/bres/faces.txt: the portrait character creation shows first, "bres_head00_raceetherim", is no face'
refused ": >worlds/bres/faces.txt" \
  'worlds/bres/faces.txt: the portrait character creation shows first, "bres_head00_raceetherim", is no face'
refused "sed -i 's|^name = Seiry\$|name = Seira|' worlds/base/races.txt" \
  'the portrait character creation shows for the race Seira, "bres_head00_raceseira", is no face'
refused "sed -i '/^\[face bres_head05\]\$/d' worlds/bres/faces.txt" \
  "worlds/bres/pictures.txt line $(line_of worlds/bres/pictures.txt '^picture bres_head05 '): the picture bres_head05 is one character creation offers as a portrait, but no face"

# Built: stairs into another world without a question (play moves there), a teleport and a ship into a
# world the game lacks (play says that it does not exist), an entry running a program of a world
# opened later, a skill named as its world's text names it, in capitals, a monster whose NPC no world
# has but whose type's name a named conversation has (its talk speaks that), and a picture no world has
# on a page the introduction shows as its own animation.
rm -rf "$out/good" "$out/built"
cp -r "$source/sampledata" "$out/good"
sed -i 's|key="base_s0804_fromd1#Climb the stairs to the village?"|key=isle_cove_home|' "$out/good/$d1"
sed -i 's|^entry base_s0805_toisle \(.*\) key=isle_cove_arrival$|entry base_s0805_toisle \1 key=cove_bay_arrival|' \
  "$out/good/worlds/base/maps/base_s0805.txt"
sed -i 's|program=base_welcome |program=isle_cove_nest |' "$out/good/worlds/base/maps/base_s0804.txt"
sed -i 's|movebyship("base_wharf_arrival"|movebyship("cove_bay_arrival"|' "$out/good/worlds/base/conversations.txt"
sed -i 's|addskillvalue("base_lockpick"|addskillvalue("LOCKPICKING"|' "$out/good/worlds/base/scripts/base_vault_picks.ors"
sed -i 's|^name = Old Grey$|&\nnpc = base_npcnone|' "$out/good/worlds/base/monsters.txt"
sed -i 's|^\[page bres_intro1\]$|[page bres_intro9]|' "$out/good/worlds/bres/scenes.txt"
grep -q 'key=isle_cove_home' "$out/good/$d1"
grep -q 'key=cove_bay_arrival' "$out/good/worlds/base/maps/base_s0805.txt"
grep -q 'program=isle_cove_nest ' "$out/good/worlds/base/maps/base_s0804.txt"
grep -q 'movebyship("cove_bay_arrival"' "$out/good/worlds/base/conversations.txt"
grep -q 'addskillvalue("LOCKPICKING"' "$out/good/worlds/base/scripts/base_vault_picks.ors"
grep -q '^npc = base_npcnone$' "$out/good/worlds/base/monsters.txt"
grep -q '^\[page bres_intro9\]$' "$out/good/worlds/bres/scenes.txt"
"$tool" build "$out/built" --source "$out/good" >/dev/null 2>"$out/err.txt" || { cat "$out/err.txt"; exit 1; }
