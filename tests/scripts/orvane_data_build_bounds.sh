#!/usr/bin/env bash
# orvane-data build refuses a value of a world table that the game's open or play would not take, naming
# the file, the line and the cause, before anything is painted.
set -eu
build="$1"
source="$2"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export XDG_DATA_HOME="$out"
tool="$build/bin/orvane-data"
source "$(dirname "$0")/lib/refusals.sh"

# The line of a section's header in a file of the sample data.
at() { grep -n "^\[$2\]$" "$source/sampledata/$1" | head -1 | cut -d: -f1; }
# The line of the last section header at or above a line.
above() { awk -v n="$2" 'NR <= n && /^\[/ { l = NR } END { print l }' "$source/sampledata/$1"; }

# A spell of a school no character learns: play ends when a character reads, learns or is asked about it.
spells=worlds/base/spells.txt
bolt="/^\[spell base_spellfirebolt\]$/,/^$/"
for school in 0 7; do
  refused "sed -i '${bolt}s|^school = 3$|school = $school|' $spells" \
    "$spells line $(at $spells 'spell base_spellfirebolt'): \"$school\" is not a number from 1 to 6"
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
