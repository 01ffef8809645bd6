#!/usr/bin/env bash
# orvane-data build refuses a value of a world table that the game's open or play would not take, naming
# the file, the line and the cause, before anything is painted.
set -eu
source "$(dirname "$0")/lib/refusals.sh" "$1" "$2"

# The line of a section's header in a file of the sample data.
at() { grep -n "^\[$2\]$" "$source/sampledata/$1" | head -1 | cut -d: -f1; }
# The line of the last section header at or above a line.
above() { awk -v n="$2" 'NR <= n && /^\[/ { l = NR } END { print l }' "$source/sampledata/$1"; }
# The line of a key's field in a section.
field() { awk -v s="[$2]" -v k="$3 =" '$0 == s { f = 1 } f && index($0, k) == 1 { print NR; exit }' "$source/sampledata/$1"; }

# A spell of a school no character learns: play ends when a character reads, learns or is asked about it.
spells=worlds/base/spells.txt
bolt="/^\[spell base_spellfirebolt\]$/,/^$/"
for school in 0 7; do
  refused "sed -i '${bolt}s|^school = 3$|school = $school|' $spells" \
    "$spells line $(field $spells 'spell base_spellfirebolt' school): [spell base_spellfirebolt] school: \"$school\" \
is not a number from 1 to 6"
done

# A look without a picture in a slot play draws its monsters from: a person's of 12 pictures earns walk
# frames but lacks the standing slots; a creature's of 6 lacks its portrait.
looks=worlds/bres/looks.txt
refused "sed -i 's|^pictures = bres_guard0, .*bres_guard9$|&, bres_guard0, bres_guard1|' $looks" \
  "$looks line $(at $looks 'look bres_guard'): [look bres_guard] has 12 pictures and none in slot 12: a person's \
look of 12 or 28 pictures walks, and play draws it from slots 0 to 27"
refused "sed -i 's|^\(pictures = bres_rat0, .*bres_rat5\), bres_rat6$|\1|' $looks" \
  "$looks line $(at $looks 'look bres_rat'): [look bres_rat] has 6 pictures and none in slot 6: play draws a \
creature's look from slots 0, 1 and 3 to 6"

# Keys that pick a row of a table, each refused at its own field's line: an effect's skill or attribute,
# a recipe's condition, a conversation condition's attribute and its race; the race of an NPC, the
# subclass within an item's class. A conversation condition play never reads as written: a kind nothing
# reads, an op that compares nothing.
items=worlds/base/items.txt
flame=$(grep -n '^effect = skill 5 key=3$' "$source/sampledata/$items" | head -1 | cut -d: -f1)
refused "sed -i '${flame}s|key=3|key=0|' $items" \
  "$items line $flame: [itemtype base_flamesword] effect: \"skill 5 key=0\" has the skill 0 as its key; they go \
from 1 to 20"
refused "sed -i '/^\[spell base_spellfirebolt\]$/a effect = attribute 2 key=6' $spells" \
  "$spells line $(($(at $spells 'spell base_spellfirebolt') + 1)): [spell base_spellfirebolt] effect: \"attribute 2 \
key=6\" has the attribute 6 as its key; they go from 1 to 5"
alchemy=worlds/base/alchemy.txt
refused "sed -i '/^\[recipe base_recipe_healing\]$/,/^$/s|^condition = heal$|condition = skill key=21|' $alchemy" \
  "$alchemy line $(field $alchemy 'recipe base_recipe_healing' condition): [recipe base_recipe_healing] condition: \
\"skill key=21\" has the skill 21 as its key; they go from 1 to 20"
talks=worlds/base/conversations.txt
node=$(grep -n '^condition = 11 4 5$' "$source/sampledata/$talks" | head -1 | cut -d: -f1)
header=$(sed -n "$(above $talks "$node")p" "$source/sampledata/$talks")
for change in "14 4 5 key=0:kind 14 has the key 0, past its table" \
  "12 1 1 key=9:kind 12 compares the player's race with the key 9, and a player's race goes from 1 to 5" \
  "1 1 1:kind 1 is read by nothing: it never passes" "5 1 1:kind 5 is read by nothing: it never passes" \
  "11 0 5:op 0 compares nothing: it never passes; ops go from 1 to 6"; do
  refused "sed -i '${node}s|.*|condition = ${change%%:*}|' $talks" \
    "$talks line $node: $header condition: \"${change%%:*}\": ${change#*:}"
done
npcs=worlds/base/npcs.txt
refused "sed -i '/^\[npc base_npcmerchant\]$/,/^$/s|^race = 2$|race = 6|' $npcs" \
  "$npcs line $(field $npcs 'npc base_npcmerchant' race): [npc base_npcmerchant] race: \"6\" is not a number from 0 to 5"
refused "sed -i '/^\[itemtype base_dagger\]$/,/^$/s|^subclass = 1$|subclass = 14|' $items" \
  "$items line $(at $items 'itemtype base_dagger'): [itemtype base_dagger] subclass 14: class 1 has subclasses 0 to 13"

# A monster that knows a spell cast as a wave: monsters cast on themselves, by touch or as a missile.
monsters=worlds/base/monsters.txt
refused "sed -i '${bolt}s|^target = 3$|target = 4|' $spells" \
  "$monsters line $(at $monsters 'monster base_cyclops'): [monster base_cyclops] knows the spell \
\"base_spellfirebolt\" of target kind 4; monsters cast kinds 1 to 3"

# A shop's scene without its base picture, the frame the shop shows first.
interiors=worlds/base/interiors.txt
refused "sed -i '/^\[interior base_shop\]$/,/^$/{/^frame = /d}' $interiors" \
  "$interiors line $(at $interiors 'interior base_shop'): a scene has its base picture as its first frame"

# A hand animation that rests on, or starts a strike at, a frame it lacks: the hand would go blank.
hands=worlds/bres/items.txt
swing="/^\[itemanimation bres_fpsswing\]$/,/^$/"
for change in "s|^rest = 0$|rest = 3|:rests on frame 3" "s|^second = 2$|second = 3|:starts its second sequence on frame 3"; do
  refused "sed -i '${swing}${change%%:*}' $hands" \
    "$hands line $(at $hands 'itemanimation bres_fpsswing'): [itemanimation bres_fpsswing] ${change#*:}, but its \
frames go from 0 to 2"
done

# A spell effect without frames: the cast or the missile that shows it would be drawn as nothing.
effects=worlds/bres/spelleffects.txt
refused "sed -i '/^\[effect bres_castheal\]$/,/^$/s|^frames = .*|frames =|' $effects" \
  "$effects line $(at $effects 'effect bres_castheal'): [effect bres_castheal] has no frame"

# A pile's random loot of a level no random table has.
d1=worlds/base/maps/base_d1.txt
loot=$(grep -n '^loot random .*level=1 ' "$source/sampledata/$d1" | head -1 | cut -d: -f1)
refused "sed -i '${loot}s|level=1 |level=7 |' $d1" "base_d1.txt:$loot: loot level 7: levels go from 0 to 6"

# An item type without a name: items, shops, saves and scripts find a type by its name.
refused "sed -i 's|^\[itemtype base_dagger\]$|[itemtype]|' $items" \
  "$items line $(at $items 'itemtype base_dagger'): [itemtype NAME]: the name is empty"
