#!/usr/bin/env bash
# orvane-data pdb and prefs on small inputs.
set -eu
tool="$1/bin/orvane-data"
fixtures="$2/tests/fixtures"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$tool" pdb "$fixtures/pdb/world.pdb" > "$work/pdb.txt"
cat > "$work/pdb.expected" <<'OUT'
name: Tiny
type: OrvW
creator: Orva
attributes: 0x0000
version: 1
created: 100
modified: 200
records: 2
id	offset	size
1	96	8
3999	104	8
OUT
diff -u "$work/pdb.expected" "$work/pdb.txt"

printf 'keyUse=999\r\nvideoMode=7\r\nfont=mono\r\nunknown=1\r\n' > "$work/config.ini"
"$tool" prefs "$work/config.ini" > "$work/prefs.txt"
[ "$(wc -l < "$work/prefs.txt")" -eq 62 ]
grep -qx 'keyUse=32' "$work/prefs.txt"
grep -qx 'videoMode=2' "$work/prefs.txt"
grep -qx 'font=mono' "$work/prefs.txt"
! grep -q unknown "$work/prefs.txt"

! "$tool" prefs "$work/missing.ini" 2> /dev/null
# A FIFO is read as the game reads it, as no file: the defaults, at once (only a wait on it meets the
# time limit).
mkfifo "$work/fifo.ini"
timeout 600 "$tool" prefs "$work/fifo.ini" > "$work/fifo.txt"
"$tool" prefs /dev/null | diff - "$work/fifo.txt"
! "$tool" pdb "$work/missing.pdb" 2> /dev/null
echo ok
