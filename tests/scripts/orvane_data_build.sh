#!/usr/bin/env bash
# orvane-data build makes the sample data as a folder and as a zip, and leaves foreign folders alone.
set -eu
build="$1"
source="$2"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export XDG_DATA_HOME="$out"
tool="$build/bin/orvane-data"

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
cp -r "$data" "$out/data"
: >"$out/data/pdbs/OrvaneData.pdb"
"$tool" build "$out/data" --source "$source/sampledata" --pak "$out/data.pak" >/dev/null
[ "$(stat -c %s "$out/data/pdbs/OrvaneData.pdb")" = "$(stat -c %s "$data/pdbs/OrvaneData.pdb")" ]
cmp "$out/data/controls/main/logo.bmp" "$data/controls/main/logo.bmp"
"$tool" ls "$out/data.pak" pdbs | grep -q OrvaneData || { echo "data.pak: no pdbs/OrvaneData"; exit 1; }

# A folder holding anything else is refused and kept.
mkdir "$out/mine"
echo keep >"$out/mine/notes.txt"
if "$tool" build "$out/mine" --source "$source/sampledata" >/dev/null 2>&1; then
  echo "a foreign folder was emptied"
  exit 1
fi
[ "$(cat "$out/mine/notes.txt")" = keep ]

# A broken description names its line.
mkdir "$out/broken"
cp "$source"/sampledata/*.txt "$out/broken/"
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

# An item type without a shown name, or of a class no package read before it has, is refused naming its
# file, line and field, before anything is painted.
for change in 's|^name = Dagger$|name =|' 's|^class = bres_knife$|class = bres_knifx|'; do
  rm -rf "$out/broken" "$out/bad"
  cp -r "$source/sampledata" "$out/broken"
  sed -i "$change" "$out/broken/worlds/base/items.txt"
  if "$tool" build "$out/bad" --source "$out/broken" 2>"$out/err.txt"; then
    echo "the item type changed by $change was accepted"
    exit 1
  fi
  grep -Eq 'items.txt line 10: \[itemtype base_dagger\] (name is empty|class "bres_knifx" is no item class)' \
    "$out/err.txt" || { cat "$out/err.txt"; exit 1; }
done

# A monster id given twice in a map, or a pile id 0, is refused naming the file and line: a save finds
# both by their ids.
for change in 's|^monster base_villager id=42 |monster base_villager id=41 |:73: monster id 41 is given twice' \
  's|^pile 42 |pile 0 |:76: pile id 0: ids go from 1 to 255'; do
  rm -rf "$out/broken" "$out/bad"
  cp -r "$source/sampledata" "$out/broken"
  sed -i "${change%%:*}" "$out/broken/worlds/base/maps/base_s0804.txt"
  if "$tool" build "$out/bad" --source "$out/broken" 2>"$out/err.txt"; then
    echo "the map changed by ${change%%:*} was accepted"
    exit 1
  fi
  grep -qF "base_s0804.txt:${change#*:}" "$out/err.txt" || { cat "$out/err.txt"; exit 1; }
done

# A monster type with more hit points than a monster holds (16-bit signed) is refused naming its file
# and line: every monster of it would start below 0.
rm -rf "$out/broken" "$out/bad"
cp -r "$source/sampledata" "$out/broken"
sed -i 's|^stats = 1 3 1 8 20 |stats = 1 3 1 32768 20 |' "$out/broken/worlds/base/monsters.txt"
if "$tool" build "$out/bad" --source "$out/broken" 2>"$out/err.txt"; then
  echo "a monster type of 32768 hit points was accepted"
  exit 1
fi
grep -qF 'monsters.txt line 6: "32768" is not a number from 0 to 32767' "$out/err.txt" || { cat "$out/err.txt"; exit 1; }

# A monster type or a spell without a name is refused naming its file and line: a save names both by it.
for file in monsters spells; do
  rm -rf "$out/broken" "$out/bad"
  cp -r "$source/sampledata" "$out/broken"
  kind=${file%s}
  line=$(grep -n "^\[$kind " "$out/broken/worlds/base/$file.txt" | head -1 | cut -d: -f1)
  sed -i "${line}s|.*|[$kind]|" "$out/broken/worlds/base/$file.txt"
  if "$tool" build "$out/bad" --source "$out/broken" 2>"$out/err.txt"; then
    echo "a $kind without a name was accepted"
    exit 1
  fi
  grep -qF "$file.txt line $line: [$kind NAME]: the name is empty" "$out/err.txt" || { cat "$out/err.txt"; exit 1; }
done
