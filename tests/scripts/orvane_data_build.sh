#!/usr/bin/env bash
# orvane-data build makes the sample data as a folder and as a zip, and leaves foreign folders alone.
set -eu
source "$(dirname "$0")/lib/refusals.sh" "$1" "$2"

# The tree's build made the sample data with this tool, as a folder and as a zip.
data="$build/sampledata-out"
for file in pdbs/OrvaneData.pdb pdbs/OrvaneRes.pdb pdbs/OrvaneBase.pdb pdbs/OrvaneSound.pdb pdbs/OrvaneIsle.pdb fonts/orvane.ttf \
  fonts/orvane-licence.txt fonts/images/gold.bmp controls/main/background16x9.dds controls/main/logo.bmp \
  music/title.ogg music/tavern.ogg; do
  [ -s "$data/$file" ] || { echo "missing $file"; exit 1; }
done
# The archive holds the same resources: a picture read back through it is the folder's.
"$tool" ls "$build/bin/data.pak" pdbs | grep -q OrvaneData || { echo "data.pak: no pdbs/OrvaneData"; exit 1; }
"$tool" cat "$build/bin/data.pak" controls/main/logo >"$out/logo-from-pak.bmp"
cmp "$out/logo-from-pak.bmp" "$data/controls/main/logo.bmp"

# Building again replaces what an earlier build made (the databases carry the time they were made).
# The copy's healing recipe makes the strength potion instead. The isle declares a global of the base world again, which the game shares. Every source of the
# copy is saved as an editor may save it, with a byte order mark and CRLF line ends, and reads the same.
cp -r "$data" "$out/data"
: >"$out/data/pdbs/OrvaneData.pdb"
cp -r "$source/sampledata" "$out/recipe"
sed -i 's|^product = base_phealstrong$|product = base_pfortifystrsmall|' "$out/recipe/worlds/base/alchemy.txt"
grep -q '^product = base_pfortifystrsmall$' "$out/recipe/worlds/base/alchemy.txt"
printf '\n[global base_started]\n' >>"$out/recipe/worlds/isle/globals.txt"
find "$out/recipe" \( -name '*.txt' -o -name '*.ors' \) -exec sed -i -e 's/$/\r/' -e '1s/^/\xEF\xBB\xBF/' {} +
# A build killed before its end leaves beside the output what it made, named after its process: the
# next build clears what a process that no longer runs left (its building folder, the output it moved
# aside, its part of the zip) and keeps the building folder of a build that runs.
bash -c 'exit 0' &
dead=$!
wait $dead
sleep 600 >/dev/null 2>&1 &
live=$!
trap 'kill $live; rm -rf "$out"' EXIT
for left in .data.building-$dead .data.earlier-$dead .data.building-$live; do
  mkdir "$out/$left"
  : >"$out/$left/.orvane-sample-data"
done
: >"$out/.data.pak.part-$dead"
"$tool" build "$out/data" --source "$out/recipe" --pak "$out/data.pak" >/dev/null
for left in .data.building-$dead .data.earlier-$dead .data.pak.part-$dead; do
  [ ! -e "$out/$left" ] || { echo "$left was left behind"; exit 1; }
done
[ -d "$out/.data.building-$live" ] || { echo "the folder of a running build was taken"; exit 1; }
# An output that a killed build had moved aside comes back when nothing took its place, even to a build
# that is refused.
mkdir "$out/.gone.earlier-$dead"
echo kept >"$out/.gone.earlier-$dead/.orvane-sample-data"
if "$tool" build "$out/gone" --source "$out/nowhere" 2>/dev/null; then
  echo "a build without sources was made"
  exit 1
fi
[ "$(cat "$out/gone/.orvane-sample-data")" = kept ] || { echo "the output moved aside was not brought back"; exit 1; }
[ "$(stat -c %s "$out/data/pdbs/OrvaneData.pdb")" = "$(stat -c %s "$data/pdbs/OrvaneData.pdb")" ]
cmp "$out/data/controls/main/logo.bmp" "$data/controls/main/logo.bmp"
"$tool" ls "$out/data.pak" pdbs | grep -q OrvaneData || { echo "data.pak: no pdbs/OrvaneData"; exit 1; }
for world in OrvaneRes OrvaneSound OrvaneBase OrvaneIsle; do
  "$tool" world "$data/pdbs/$world.pdb" >"$out/before.txt"
  "$tool" world "$out/data/pdbs/$world.pdb" >"$out/after.txt"
  diff "$out/before.txt" "$out/after.txt" | grep '^[<>]' >"$out/changes.txt" || true
  case $world in
    OrvaneBase) expected='< * recipe base_recipe_healing product="base_phealstrong" *> * recipe base_recipe_healing product="base_pfortifystrsmall" *' ;;
    OrvaneIsle) expected='< chunk script globals records * count 1> chunk script globals records * count 2>   global base_started' ;;
    *) expected= ;;
  esac
  # shellcheck disable=SC2053
  [[ "$(tr -d '\n' <"$out/changes.txt")" == $expected ]] || { echo "$world reads otherwise:" && cat "$out/changes.txt" && exit 1; }
done

# A folder holding anything else is refused and kept.
mkdir "$out/mine"
echo keep >"$out/mine/notes.txt"
if "$tool" build "$out/mine" --source "$source/sampledata" >/dev/null 2>&1; then
  echo "a foreign folder was emptied"
  exit 1
fi
[ "$(cat "$out/mine/notes.txt")" = keep ]

# A broken description names its line.
cp -r "$source/sampledata" "$out/broken"
echo "nine 1,2,3 16 frame" >>"$out/broken/interface.txt"
if "$tool" build "$out/bad" --source "$out/broken" 2>"$out/err.txt"; then
  echo "a broken description was accepted"
  exit 1
fi
grep -q "interface.txt line" "$out/err.txt" || { cat "$out/err.txt"; exit 1; }

# The frames of a fire are painted apart, so that a burning torch is seen to move.
for fire in torchfire animfire; do
  if cmp -s "$data/worlds/bres/${fire}1.bmp" "$data/worlds/bres/${fire}2.bmp" ||
    cmp -s "$data/worlds/bres/${fire}2.bmp" "$data/worlds/bres/${fire}3.bmp"; then
    echo "the frames of $fire are one picture"
    exit 1
  fi
done

# A picture's frame past its count is refused, naming its line.
for frame in 3/3 1/0 x/3 1; do
  rm -rf "$out/broken" "$out/bad"
  cp -r "$source/sampledata" "$out/broken"
  sed -i "s|^picture bres_torchfire1 .*|picture bres_torchfire1 32x48 campfire file frame=$frame|" \
    "$out/broken/worlds/bres/pictures.txt"
  if "$tool" build "$out/bad" --source "$out/broken" 2>"$out/err.txt"; then
    echo "the frame $frame was accepted"
    exit 1
  fi
  grep -q "pictures.txt line" "$out/err.txt" || { cat "$out/err.txt"; exit 1; }
done

# A changed copy of the sample data is refused, with the text given in its error: refused EDIT TEXT, the
# edit run in the copy. The checks of the sources come before anything is painted.

# A package the game never opens, and a world whose id another has: the game would leave it out.
refused "sed -i 's|^OrvaneSound |OrvaneSounds |' packages.txt" 'packages.txt line 4: the game opens no package named OrvaneSounds'
refused "echo 'OrvaneCopy isle A Copy' >>worlds.txt" 'worlds.txt line 4: the world id isle is given twice, first at worlds.txt line 3'

# An item type without a shown name, or of a class no package the game opens before it has: the game
# opens the sounds first, then the shared pictures, then the base world, then the extra worlds by name.
refused "sed -i 's|^name = Dagger$|name =|' worlds/base/items.txt" \
  'worlds/base/items.txt line 11: [itemtype base_dagger] name: empty'
refused "sed -i 's|^class = bres_knife$|class = bres_knifx|' worlds/base/items.txt" \
  'worlds/base/items.txt line 12: [itemtype base_dagger] class "bres_knifx" is no item class'
refused "printf '[itemtype bsnd_bell]\nname = Bell\nclass = bres_sword\nitemClass = 13\nsubclass = 1\nprice = 5\n' \
  >worlds/bsnd/items.txt" 'worlds/bsnd/items.txt line 3: [itemtype bsnd_bell] class "bres_sword" is no item class'
# An add-on whose item type is of a class of the isle: named before the isle, the game opens it first.
cove="printf '\n[itemclass isle_shell]\npicture = bres_igem\nicon = bres_igem\nanimation = bres_fpsfist\n' \
  >>worlds/isle/items.txt; mkdir -p worlds/cove/maps
  printf '[itemtype cove_conch]\nname = Conch\nclass = isle_shell\nitemClass = 13\nsubclass = 1\nprice = 5\n' \
  >worlds/cove/items.txt"
refused "$cove; echo 'AddOnCove cove The Cove' >>worlds.txt" \
  'worlds/cove/items.txt line 3: [itemtype cove_conch] class "isle_shell" is no item class'
# Named after it, its classes pass; the loot of its map names an item type no world has.
refused "$cove; echo 'ZedCove cove The Cove' >>worlds.txt
  printf 'area 1 1\nlegend . floor=bres_floor_stone\ngrid\n.\npile 1 x=0 y=0\nloot cove_pearl\n' \
  >worlds/cove/maps/cove_bay.txt" \
  'worlds/cove/maps/cove_bay.txt:6: loot "cove_pearl" is no item type of its world or of one the game opens before it'

# A monster type or a spell without a name: a save names both by it. A monster type whose look no
# package the game opens before it defines, a person drawn from a creature's look, a walking creature
# from a person's.
for file in monsters spells; do
  kind=${file%s}
  line=$(grep -n "^\[$kind " "$source/sampledata/worlds/base/$file.txt" | head -1 | cut -d: -f1)
  refused "sed -i '${line}s|.*|[$kind]|' worlds/base/$file.txt" "$file.txt line $line: [$kind NAME]: the name is empty"
done
refused "sed -i 's|^look = bres_rat$|look = bres_nosuch|' worlds/base/monsters.txt" \
  'monsters.txt line 7: [monster base_rat] look "bres_nosuch" is no monster look'
rat='/^\[monster base_rat\]/,/^$/'
for change in "${rat}s|^category = 2$|category = 4\nnpc = base_npctalker|:is a person, but its look \"bres_rat\" is of category 2" \
  "${rat}s|^look = bres_rat$|look = bres_villageman|:is of category 2, but its look \"bres_villageman\" is a person's that walks"; do
  refused "sed -i '${change%%:*}' worlds/base/monsters.txt" "monsters.txt line 6: [monster base_rat] ${change#*:}"
done
# A monster type with more hit points than a monster holds (16-bit signed): every monster of it would
# start below 0.
refused "sed -i 's|^stats = 1 3 1 8 20 |stats = 1 3 1 32768 20 |' worlds/base/monsters.txt" \
  'monsters.txt line 12: [monster base_rat] stats: "32768" is not a number from 0 to 32767'

# A map's monster, pile or entry outside the map, a monster id given twice or a pile id 0 (a save finds
# both by their ids), a monster of a type no package defines, a townsperson without its goods pile.
square=worlds/base/maps/base_s0804.txt
for change in 's|^monster base_villager id=42 |monster base_villager id=41 |:73: monster id 41 is given twice' \
  's|^pile 42 |pile 0 |:76: pile id 0: ids go from 1 to 255' \
  's|^monster base_villager id=42 x=16|monster base_villager id=42 x=30|:73: monster id 42 stands at (30, 10), outside the map'"'"'s 21 x 21' \
  's|^pile 42 x=255 y=255|pile 42 x=25 y=3|:76: pile 42 stands at (25, 3), outside the map'"'"'s 21 x 21' \
  's|^entry base_village x=10 |entry base_village x=22 |:55: entry base_village stands at (22, 10), outside' \
  's|^monster base_villager id=42 |monster base_nosuch id=42 |:73: monster "base_nosuch" is no monster type of its world or of one the game opens before it' \
  's|^\(monster base_villager id=42 .*\) pile=42$|\1|:73: the townsperson base_villager (monster id 42) has no goods pile'; do
  refused "sed -i '${change%%:*}' $square" "base_s0804.txt:${change#*:}"
done
# More entries than their byte ids count: the 256th is refused.
lines=$(wc -l <"$source/sampledata/worlds/base/maps/base_d1.txt")
entries=$(grep -c '^entry ' "$source/sampledata/worlds/base/maps/base_d1.txt")
refused "for i in \$(seq $((256 - entries))); do echo \"entry base_d1_more\$i\"; done >>worlds/base/maps/base_d1.txt" \
  "base_d1.txt:$((lines + 256 - entries)): a map holds 255 entries at most"
# A cell's centre that play cannot take: a door, web or wall of force without an entry, which play asks
# whether the cell blocks, a teleport without its glow, the cell's wall part, and a footbridge, which
# lies only on a layer; a wall on a layer frames the layer's floor.
level="$source/sampledata/worlds/base/maps/base_d1.txt"
den=$(grep -n '^legend E ' "$level" | cut -d: -f1)
glow=$(grep -n '^legend 1 ' "$level" | cut -d: -f1)
foot=$(grep -n '^legend a ' "$level" | cut -d: -f1)
for change in "centre=bres_door01@base_d1_dendoor|centre=bres_door01:$den: 'E': centre=bres_door01 has no entry" \
  "centre=bres_door01@base_d1_dendoor|centre=bres_footbridge:$den: 'E': centre=bres_footbridge is a footbridge, which lies only on a layer" \
  "centre=base_arrival extra=1|centre=base_arrival extra=1 layer.centre=bres_wall:$foot: 'a': layer.centre=bres_wall stands on a layer without an object in the layer's section 1" \
  "centre=bres_door01@base_d1_dendoor|centre=bres_web:$den: 'E': centre=bres_web has no entry" \
  "centre=bres_door01@base_d1_dendoor|centre=bres_wallofforce:$den: 'E': centre=bres_wallofforce has no entry" \
  "@base_d1_teleport1 wall=bres_teleportglow|@base_d1_teleport1:$glow: '1': centre=bres_teleport has no glow"; do
  refused "sed -i 's|${change%%:*}|' worlds/base/maps/base_d1.txt" "base_d1.txt:${change#*:}"
done
# An external sound named as a picture of its world: the two files would share one resource id.
refused "printf '\n[sound base_grass]\nexternal = yes\nkind = noise\nlength = 100\npitch = 400\n' >>worlds/base/sounds.txt" \
  'worlds/base/grass.bmp and worlds/base/grass.wav share the resource id worlds/base/grass'
# An external sound whose name gives no resource id: the game would find no file for it.
refused "sed -i 's|^\[sound base_wind\]$|[sound base_wind:2]|' worlds/base/sounds.txt" \
  'worlds/base/sounds.txt line 3: an external sound'"'"'s file is found by its name, and "worlds/base/wind:2" is no resource id'
# A script global without a name: scripts and saves know a global by its name.
refused "sed -i 's|^\[global base_welcomed\]$|[global ]|' worlds/base/globals.txt" \
  'worlds/base/globals.txt line 4: [global NAME]: the name is empty'
