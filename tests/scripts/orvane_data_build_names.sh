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
  "base_s0804.txt:$sign: entry base_s0804_sign program \"base_nowelcome\" is no program of a scripts folder of any world"
door=$(line_of worlds/base/maps/base_d1.txt '^entry base_d1_dendoor ')
refused "sed -i 's|^\\(entry base_d1_dendoor .*\\)\$|\\1 key=base_nokey|' $d1" \
  "base_d1.txt:$door: entry base_d1_dendoor: the door bres_door01 opens with the key \"base_nokey\", which is no item type"

# Every field that names something, refused at its line when it names what play would not find: an
# NPC, a spell, a sound, a portrait, an interior, a fire, a spell effect, a variant, a missile; a
# greeting no world has, or one of a world the game opens later (an NPC takes the conversations read
# before it); a recipe's potion (never brewed) and an ingredient's disease, the world map's picture, a
# plant's ingredient class, an NPC's price global, a variant's base picture, a face's and an item
# picture's own picture; a map's loot and a legend's object of a later world (the world's local tables
# find them among the worlds opened so far), a pile an entry or a monster holds that the map lacks. Keys
# nothing reads, in the world texts, a map's lines and the interface's rows: the value would be lost; a
# key read once, given twice. Each row: the file, the edit, a text of the refused line, the refusal.
for change in "worlds/base/monsters.txt@s|^npc = base_npctalker\$|npc = base_npcnone|@base_npcnone@[monster base_villager] npc \"base_npcnone\" is no NPC of any world of the game, and no world has a named conversation of the name \"base_villager\" for it to speak" \
  "worlds/base/monsters.txt@0,/name=base_spellfirebolt/s||name=base_spellnone|@base_spellnone@[monster base_cyclops] effect \"base_spellnone\" is no spell of any world" \
  "worlds/bres/looks.txt@0,/^attackSound = bsnd_grunt\$/s||attackSound = bsnd_nogrunt|@bsnd_nogrunt@[look bres_skeleton] attackSound \"bsnd_nogrunt\" is no sound of any world" \
  "worlds/bres/looks.txt@s|^paralysed = bres_cyclops_stone\$|paralysed = bres_cyclops_clay|@bres_cyclops_clay@[look bres_cyclops] paralysed \"bres_cyclops_clay\" is no media variant" \
  "worlds/bres/looks.txt@s|^missile = bres_fpsthrow\$|missile = bres_fpsfling|@bres_fpsfling@[look bres_cyclops] missile \"bres_fpsfling\" is no item animation" \
  "worlds/base/npcs.txt@0,/^portrait = bres_guard\$/s||portrait = bres_head99|@bres_head99@[npc base_npcsmith] portrait \"bres_head99\" is no face or monster look" \
  "worlds/base/npcs.txt@s|^interior = base_shop\$|interior = base_noshop|@base_noshop@[npc base_npcsmith] interior \"base_noshop\" is no interior" \
  "worlds/base/npcs.txt@s|^greeting = base_greetsmith\$|greeting = base_greetnone|@base_greetnone@[npc base_npcsmith] greeting \"base_greetnone\" is no named conversation of a conversations.txt of its world or of one the game opens before it" \
  "worlds/bres/mapobjects.txt@s|^sound1 = bsnd_teleport\$|sound1 = bsnd_noteleport|@bsnd_noteleport@[mapobject bres_teleport] sound1 \"bsnd_noteleport\" is no sound" \
  "worlds/bres/mapobjects.txt@0,/^linked = bres_animfire\$/s||linked = bres_nofire|@bres_nofire@[mapobject bres_gate01] linked \"bres_nofire\" is no map object" \
  "worlds/base/spells.txt@0,/^aimed = bres_firebolt\$/s||aimed = bres_nobolt|@bres_nobolt@[spell base_spellfirebolt] aimed \"bres_nobolt\" is no spell effect" \
  "worlds/base/races.txt@s|^ability = base_ability_seiry\$|ability = base_ability_seirx|@base_ability_seirx@[race base_seiry] ability \"base_ability_seirx\" is no ability" \
  "worlds/bres/items.txt@s|^icon = bres_isword\$|icon = bres_iswordx|@bres_iswordx@[itemclass bres_sword] icon \"bres_iswordx\" is no item picture" \
  "worlds/bres/items.txt@0,/^animation = bres_fpsswing\$/s||animation = bres_fpsstab|@bres_fpsstab@[itemclass bres_sword] animation \"bres_fpsstab\" is no item animation" \
  "worlds/bres/items.txt@0,/^sound = bsnd_swing\$/s||sound = bsnd_noswing|@bsnd_noswing@[itemanimation bres_fpsfist] sound \"bsnd_noswing\" is no sound" \
  "worlds/base/skies.txt@0,/^period = day\$/s||second = base_skyday9\nperiod = day|@base_skyday9@[sky base_skyday0] second \"base_skyday9\" is no picture" \
  "worlds/bres/scenes.txt@s|^script = bres_introseen\$|script = bres_introunseen|@bres_introunseen@[page bres_intro2] script \"bres_introunseen\" is no program" \
  "worlds/bres/items.txt@s|^variants = bres_ipotionblue\$|variants = bres_ipotionteal|@bres_ipotionteal@[itempicture bres_ipotion] variants \"bres_ipotionteal\" is no media variant" \
  "worlds/bres/looks.txt@s|^paralysed = bres_cyclops_stone\$|&\nvariants = bres_cyclops_clay|@bres_cyclops_clay@[look bres_cyclops] variants \"bres_cyclops_clay\" is no media variant" \
  "worlds/base/alchemy.txt@s|^product = base_phealstrong\$|product = base_phealstron|@base_phealstron@[recipe base_recipe_healing] product \"base_phealstron\" is no item type of any world" \
  "worlds/base/alchemy.txt@s|^condition = heal\$|&\ncondition = resistdisease name=base_agues|@base_agues@[recipe base_recipe_healing] condition \"base_agues\" is no disease" \
  "worlds/base/surface.txt@s|^worldmap base_worldmap\$|worldmap base_worldmaps|@base_worldmaps@worldmap \"base_worldmaps\" is no picture" \
  "worlds/bres/mapobjects.txt@s|^text = bres_ingredient\$|text = bres_ingredients|@bres_ingredients@[mapobject bres_flower] text \"bres_ingredients\" is no item class" \
  "worlds/base/npcs.txt@s|^\[npc base_npcsmith\]\$|&\npriceGlobal = base_smithprice|@base_smithprice@[npc base_npcsmith] priceGlobal \"base_smithprice\" is no global" \
  "worlds/bres/pictures.txt@s|^variant bres_wallstone_moss   bres_wallstone |variant bres_wallstone_moss   bres_wallstonf |@bres_wallstonf@variant bres_wallstone_moss base \"bres_wallstonf\" is no picture" \
  "worlds/bres/faces.txt@s|^\[face bres_head00_raceundead\]\$|[face bres_head00_racelich]|@bres_head00_racelich@[face bres_head00_racelich] its name \"bres_head00_racelich\" is no picture" \
  "worlds/bres/items.txt@s|^\[itempicture bres_isword\]\$|[itempicture bres_iswordy]|@bres_iswordy@[itempicture bres_iswordy] its name \"bres_iswordy\" is no picture" \
  "worlds/base/maps/base_d1.txt@s|^loot base_dagger |loot isle_pearl |@isle_pearl@loot \"isle_pearl\" is no item type of its world or of one the game opens before it" \
  "worlds/base/maps/base_d1.txt@s|^legend D floor=bres_floor_stone |legend D floor=isle_sand |@isle_sand@'D': floor \"isle_sand\" is no map object of its world or of one the game opens before it" \
  "worlds/base/maps/base_d1.txt@s|^\(entry base_d1_denchest .*\) pile=2\$|\1 pile=9|@entry base_d1_denchest@entry base_d1_denchest pile \"9\" is no pile of its map" \
  "worlds/base/maps/base_d1.txt@s|^\(monster base_rat .*\)\$|\1 pile=7|@monster base_rat@monster base_rat pile \"7\" is no pile of its map" \
  "worlds/base/monsters.txt@s|^level = 1\$|lvl = 3|@lvl = 3@[monster base_rat] lvl: unknown key" \
  "worlds/base/npcs.txt@s|^greeting = base_greetsmith\$|greting = base_greetsmith|@greting =@[npc base_npcsmith] greting: unknown key" \
  "worlds/bres/mapobjects.txt@s|^text = bres_ingredient\$|txt = bres_ingredient|@txt =@[mapobject bres_flower] txt: unknown key" \
  "worlds/base/conversations.txt@0,/^answer = Only looking.\$/s||answr = Only looking.|@answr =@[node 3] answr: unknown key" \
  "worlds/base/monsters.txt@s|^name = Rat\$|&\nname = Big Rat|@name = Big Rat@[monster base_rat] name: given twice, first at line 8" \
  "worlds/base/maps/base_d1.txt@s|^\(entry base_d1_denchest .*\) pile=2\$|\1 pil=2|@ pil=2@entry base_d1_denchest: unknown key pil" \
  "worlds/base/maps/base_d1.txt@s|^monster base_rat id=1 x=10 |monster base_rat id=1 x=10 face=2 |@ face=2@monster base_rat: unknown key face" \
  "worlds/base/maps/base_d1.txt@s|^loot base_dagger count=1 |loot base_dagger count=1 count=2 |@count=2@loot base_dagger: the key count is given twice" \
  "worlds/base/maps/base_d1.txt@s|^pile 1 x=255 y=255 flags=1\$|pile 1 x=255 y=255 flags=1 7|@flags=1 7@pile 1: \"7\" is no KEY=VALUE" \
  "worlds/base/maps/base_d1.txt@s|^grid\$|grid 22|@grid 22@unknown line" \
  "interface.txt@s| scheme=parchment\$| sheme=parchment|@sheme=@unknown option \"sheme\""; do
  IFS='@' read -r file edit found text <<<"$change"
  refused_at "$file" "$edit" "$text" "$found"
done
# An effect naming a spell or a disease no world has: the scroll would cast nothing, the ingredient
# resist nothing.
for change in "name=base_spellburninghand@base_spellburningfoot@spell" \
  "name=base_fever@base_feverish@disease"; do
  IFS='@' read -r named other kind <<<"$change"
  at=$(line_of worlds/base/items.txt "$named")
  header=$(head -n "$at" "$worlds/base/items.txt" | grep '^\[' | tail -1)
  refused "sed -i '0,/$named/s||name=$other|' worlds/base/items.txt" \
    "worlds/base/items.txt line $at: $header effect \"$other\" is no $kind"
done
refused "printf '[conversation isle_greethello]\nlist = named\n' >worlds/isle/conversations.txt
  sed -i 's|^greeting = base_greetsmith\$|greeting = isle_greethello|' worlds/base/npcs.txt" \
  "worlds/base/npcs.txt line $(line_of worlds/base/npcs.txt '^greeting = base_greetsmith$'): [npc base_npcsmith] greeting \"isle_greethello\" is no named conversation of a conversations.txt of its world or of one the game opens before it"

# A conversation condition's text, by what its kind names (the partner's look and type among them): the
# node, the answer or the conversation would never show (or always would). Codes that name alike are one
# row each in the table's unit test.
talk=worlds/base/conversations.txt
ledger=$(line_of $talk '^condition = 43 1 1 text=base_quest_ledger$')
for change in "18@base_nothing@item type" "19@base_nothing@disease" "23@base_spellnone@spell" \
  "26@base_nothing@ability" "28@base_d1_levr@entry of a map" "39@base_welcomd@global" \
  "43@base_quest_ledgr@quest" "45@base_d9@map" "46@cove@world" "59@bres_ratt@monster look" \
  "60@base_eldre@monster type"; do
  IFS='@' read -r code name kind <<<"$change"
  refused "sed -i '${ledger}s|.*|condition = $code 1 1 text=$name|' $talk" \
    "$talk line $ledger: [node 1] condition \"$name\" is no $kind of any world"
done
weather=$(line_of $talk '^answerif = 11 4 50 | Is that')
refused "sed -i '${weather}s|^answerif = 11 4 50 |answerif = 44 1 1 text=base_quest_lake |' $talk" \
  "$talk line $weather: [node 1] answerif \"base_quest_lake\" is no quest"
refused "sed -i '0,/^list = named\$/s||list = named\nstart = 36 3 1 text=base_lastvisit|' $talk" \
  "$talk line $(($(line_of $talk '^list = named$') + 1)): [conversation base_greetmerchant] start \"base_lastvisit\" is no global"

# An item class's picture, which the game's open finds among the worlds opened so far: one of the isle
# does not serve the shared pictures, opened before it.
refused "printf '\n[itempicture isle_ishell]\nnoImage = 1\n' >>worlds/isle/items.txt
  sed -i 's|^picture = bres_isword\$|picture = isle_ishell|' worlds/bres/items.txt" \
  "worlds/bres/items.txt line $(line_of worlds/bres/items.txt '^picture = bres_isword$'): [itemclass bres_sword] picture \"isle_ishell\" is no item picture of its world or of one the game opens before it"

# A picture play loads by name and shows nothing without: a cut-scene page's, an interior's frame.
refused "sed -i 's|^\[page bres_credits1\]\$|[page bres_credits9]|' worlds/bres/scenes.txt" \
  "worlds/bres/scenes.txt line $(line_of worlds/bres/scenes.txt '^\[page bres_credits1\]'): [page bres_credits9] its name \"bres_credits9\" is no picture"
refused "sed -i 's|^frame = base_shop1 |frame = base_shop9 |' worlds/base/interiors.txt" \
  "worlds/base/interiors.txt line $(line_of worlds/base/interiors.txt '^frame = base_shop1 '): [interior base_shop] frame \"base_shop9\" is no picture"
# A shop door talks as the NPC its entry is named after: the trainer's back door renamed alike in the
# legend and the entry line would answer nothing.
trainer=$(line_of worlds/base/maps/base_s0804.txt '^entry base_npctrainer ')
refused "sed -i 's|@base_npctrainer\$|@base_npctrainr|; s|^entry base_npctrainer |entry base_npctrainr |' worlds/base/maps/base_s0804.txt" \
  "base_s0804.txt:$trainer: entry base_npctrainr: its bres_shopdoor talks as the NPC \"base_npctrainr\" of its name, which is no NPC"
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
