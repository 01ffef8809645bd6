#!/usr/bin/env bash
# orvane-play runs the game offscreen on the sample data and writes the main menu; bad arguments and
# scripts are refused with a message naming the fault.
set -eu
build="$(cd "$1" && pwd)"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
tool="$build/bin/orvane-play"
data="$build/sampledata-out"

"$tool" --help | grep -q "wait N" || { echo "--help lists no script commands"; exit 1; }

# The main menu at the default size: a PNG of 1920 x 1080 (the IHDR's width and height).
(cd "$out" && "$tool" --data "$data" --frames 10 --shot menu.png)
[ "$(od -An -tx1 -j1 -N3 "$out/menu.png" | tr -d ' ')" = "504e47" ] || { echo "menu.png is no PNG"; exit 1; }
[ "$(od -An -tx1 -j16 -N8 "$out/menu.png" | tr -d ' ')" = "0000078000000438" ] || { echo "menu.png is not 1920x1080"; exit 1; }

# The game's own folder, which holds data.pak, plays as the archive does.
"$tool" --data "$build/bin" --size 800x500 --frames 10 --shot "$out/folder.png" ||
  { echo "--data with the folder of data.pak failed"; exit 1; }
[ "$(od -An -tx1 -j16 -N8 "$out/folder.png" | tr -d ' ')" = "00000320000001f4" ] || { echo "folder.png is not 800x500"; exit 1; }

# A script from standard input, at another size.
printf 'wait 2\nmove 10 10\nkey Escape\nwait 1\nshot %s\n' "$out/small.png" |
  "$tool" --data "$data" --size 800x500 --script -
[ "$(od -An -tx1 -j16 -N8 "$out/small.png" | tr -d ' ')" = "00000320000001f4" ] || { echo "small.png is not 800x500"; exit 1; }

# expect_refusal STATUS MESSAGE ARGS...: the tool fails with that status and says that.
expect_refusal() {
  local status="$1" message="$2" rc=0
  shift 2
  "$@" >"$out/stdout" 2>"$out/stderr" || rc=$?
  [ "$rc" = "$status" ] || { echo "$*: status $rc, not $status"; cat "$out/stderr"; exit 1; }
  grep -qF -- "$message" "$out/stderr" || { echo "$*: no \"$message\" in:"; cat "$out/stderr"; exit 1; }
}
printf 'wait 1\nkey Hyper\n' >"$out/bad.txt"
expect_refusal 2 'bad.txt line 2: unknown key "Hyper"' "$tool" --data "$data" --script "$out/bad.txt"
expect_refusal 2 'unknown argument "--fast"' "$tool" --fast
expect_refusal 2 'nothing to do' "$tool" --data "$data"
expect_refusal 2 '--frames: wait takes a number of frames' "$tool" --frames none
expect_refusal 2 '--size takes WxH' "$tool" --size 0x0 --frames 1
# Data the game cannot start on is refused in one line before the game starts: no crash record.
mkdir -p "$out/empty" "$out/game"
ln -s "$data" "$out/game/data"
expect_refusal 2 'no game data at "/nonexistent.pak"' "$tool" --data /nonexistent.pak --frames 1
expect_refusal 2 "no game data in \"$out/empty\": neither data.pak nor pdbs/OrvaneData.pdb" \
  "$tool" --data "$out/empty" --frames 1
expect_refusal 2 "\"$out/game\" keeps its game data in a folder: give --data \"$out/game/data\"" \
  "$tool" --data "$out/game" --frames 1
[ "$(wc -l <"$out/stderr")" = 1 ] || { echo "a refused --data says more than one line:"; cat "$out/stderr"; exit 1; }
expect_refusal 1 '--shot: no frame has been drawn yet' "$tool" --data "$data" --shot "$out/early.png"
exit 0
