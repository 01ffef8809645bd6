#!/usr/bin/env bash
# Writes the seeds of fuzz_script: each sample program of the base world, and each program of
# script_seeds/ (edge programs: nesting too deep, keywords standing alone), as a program record of a
# version-52 world (the first byte, 1, picks the version), assembled where it lies in that record.
# Run from this folder: bash make_script_seeds.sh BUILD_DIR
set -eu
tool="$1/bin/orvane-data"
out=fuzz_script
mkdir -p "$out"
for source in ../../sampledata/worlds/base/scripts/*.ors script_seeds/*.ors; do
  name=$(basename "$source" .ors)
  # Tag, name and its NUL, kind: the length follows at the next even offset, the program after it.
  head=$((1 + ${#name} + 1 + 1))
  pad=$((head % 2))
  offset=$((head + pad + 2))
  "$tool" asm "$source" "$out/$name.block" --offset "$offset"
  length=$(stat -c %s "$out/$name.block")
  {
    printf '\x01\x28%s\x00\x05' "$name"
    [ "$pad" -eq 1 ] && printf '\x00'
    printf "\\x$(printf %02x $((length & 255)))\\x$(printf %02x $((length >> 8)))"
    cat "$out/$name.block"
  } >"$out/$name"
  rm "$out/$name.block"
done
