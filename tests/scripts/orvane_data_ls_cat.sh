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

expect "$("$tool" ls "$work/data" fonts)" "$(printf 'fonts/alpha\t.pdb\t1\nfonts/main\t.ttf\t10')"
expect "$("$tool" ls "$work/data")" "$(printf 'top\t.txt\t3')"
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
