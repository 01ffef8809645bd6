#!/usr/bin/env bash
# orvane-data ls and cat on a resource folder and on an archive.
set -euo pipefail
build="$1"
source="$2"
tool="$build/bin/orvane-data"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/data/fonts" "$work/data/fonts/sub"
printf 'font bytes' > "$work/data/fonts/main.ttf"
printf 'a' > "$work/data/fonts/alpha.pdb"
printf 'top' > "$work/data/top.txt"

expect() {
  if [ "$1" != "$2" ]; then
    printf 'expected:\n%s\ngot:\n%s\n' "$2" "$1"
    exit 1
  fi
}

mkdir -p "$work/data/controls/general" "$work/data/controls/game"
printf 'bm' > "$work/data/controls/general/frame.bmp"
printf 'dds!' > "$work/data/controls/game/compass.dds"

# With a folder: its ids and those below it; without: every id, one per line.
expect "$("$tool" ls "$work/data" fonts)" "$(printf 'fonts/alpha\t.pdb\t1\nfonts/main\t.ttf\t10')"
expect "$("$tool" ls "$work/data" controls)" \
  "$(printf 'controls/game/compass\t.dds\t4\ncontrols/general/frame\t.bmp\t2')"
expect "$("$tool" ls "$work/data")" "$(printf 'controls/game/compass\t.dds\t4\ncontrols/general/frame\t.bmp\t2
fonts/alpha\t.pdb\t1\nfonts/main\t.ttf\t10\ntop\t.txt\t3')"
expect "$("$tool" ls "$work/data" fonts/sub)" ""

# Archives written by another zip writer, with directory entries and without.
for entries in with without; do
  python3 - "$work/data" "$work/$entries.zip" "$entries" <<'PY'
import os, sys, zipfile
root, target, entries = sys.argv[1:]
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as archive:
    for folder, subfolders, files in sorted(os.walk(root)):
        name = os.path.relpath(folder, root)
        if entries == "with" and name != ".":
            archive.write(folder, name)
        for file in sorted(files):
            archive.write(os.path.join(folder, file), os.path.normpath(os.path.join(name, file)))
PY
  expect "$("$tool" ls "$work/$entries.zip")" "$("$tool" ls "$work/data")"
  expect "$("$tool" ls "$work/$entries.zip" controls)" "$("$tool" ls "$work/data" controls)"
  expect "$("$tool" ls "$work/$entries.zip" controls/game/)" "$(printf 'controls/game/compass\t.dds\t4')"
  expect "$("$tool" cat "$work/$entries.zip" controls/general/frame)" "bm"
done
expect "$("$tool" ls "$work/with.zip" fonts/sub)" ""
if "$tool" ls "$work/without.zip" fonts/sub 2>/dev/null; then
  echo "an archive without the folder listed it"
  exit 1
fi
expect "$("$tool" cat "$work/data" fonts/main)" "font bytes"

archive="$source/tests/fixtures/zip/tool-made.zip"
expect "$("$tool" ls "$archive" notes)" "$(printf 'notes/poem\t.txt\t2150\nnotes/raw\t.bin\t300')"
"$tool" cat "$archive" notes/raw > "$work/raw.bin"
cmp "$work/raw.bin" "$source/tests/fixtures/zip/tool-made/notes/raw.bin"
"$tool" cat "$archive" notes/poem > "$work/poem.txt"
cmp "$work/poem.txt" "$source/tests/fixtures/zip/tool-made/notes/poem.txt"

# Refusals end with status 1 and a message, never with output.
for args in "cat $work/data ../data/top" "cat $work/data fonts/missing" "ls $work/missing" "ls $work/data nothing"; do
  if out=$("$tool" $args 2>/dev/null); then
    echo "orvane-data $args succeeded"
    exit 1
  fi
  expect "$out" ""
done
head -c 64 /dev/zero > "$work/broken.pak"
if "$tool" ls "$work/broken.pak" 2> "$work/err"; then
  echo "a broken archive was listed"
  exit 1
fi
grep -q 'Error in Daxo/ResourceSystem/ZipFile at line 62' "$work/err"
echo ok
