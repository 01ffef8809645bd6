#!/usr/bin/env bash
# Under a file-size limit (ulimit -f) below a save's size, a quick save fails as a save that cannot be
# written does: the game says so, the old save stays whole and play goes on. A config.ini past the
# limit is not stored, and play goes on too. Neither ends the game by the limit's signal.
set -u
build="$(cd "$1" && pwd)"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
play="$build/bin/orvane-play"
data="$build/sampledata-out"
saves="$out/user/saved/Orvane"
fail() {
  echo "$*"
  exit 1
}

# A quick save made without a limit.
printf 'wait 2\nnewgame\nwait 10\nkey Return\nwait 10\nkey F5\nwait 10\n' |
  "$play" --data "$data" --user "$out/user" --script - || fail "the quick save without a limit failed"
cp "$saves/QuickSave.save" "$out/first.save"
# Half the save, in the shell's blocks of 1024 bytes: far above config.ini and a state line.
blocks=$(($(stat -c %s "$out/first.save") / 2048))
[ "$blocks" -ge 8 ] || fail "a save of $(stat -c %s "$out/first.save") bytes is too small for this test"

# Under the limit: a turn, F5 and its box, the box closed, another turn.
states="$out/states.jsonl"
printf 'wait 2\nnewgame\nwait 10\nkey Return\nwait 10\nkey E\nwait 10\nstate %s\nkey F5\nwait 3\nstate %s\nkey Return\nwait 5\nkey E\nwait 10\nstate %s\n' \
  "$states" "$states" "$states" >"$out/limited.play"
status=0
(
  ulimit -f "$blocks"
  exec "$play" --data "$data" --user "$out/user" --script "$out/limited.play"
) >"$out/stdout" 2>"$out/stderr" || status=$?
[ "$status" = 0 ] || { cat "$out/stderr"; fail "the game under a limit of $blocks blocks ended with status $status"; }
cmp -s "$out/first.save" "$saves/QuickSave.save" || fail "the old quick save was changed"
ls "$saves" | grep -q '\.tmp-' && fail "a temporary file was left: $(ls "$saves")"
[ "$(wc -l <"$states")" = 3 ] || fail "$(wc -l <"$states") state lines, not 3"
line() { sed -n "$1p" "$states"; }
facing() { line "$1" | grep -o '"facing": [0-9]*' | head -1; }
line 2 | grep -q '"texts": \["The game could not be saved.", "OK"\]' || fail "no failed save shown: $(line 2)"
line 3 | grep -q '^{"code": 1, ' || fail "not exploring after the failed save: $(line 3)"
line 3 | grep -q 'could not be saved' && fail "the box stayed: $(line 3)"
[ "$(facing 1)" != "$(facing 3)" ] || fail "the party did not turn after the failed save: $(facing 1)"

# config.ini past the limit: the old file stays, and the game plays on.
mkdir -p "$out/small/saved/Orvane"
printf 'musicVolume=2\n' >"$out/small/saved/Orvane/config.ini"
status=0
(
  ulimit -f 1
  printf 'wait 2\nnewgame\nwait 10\nkey Return\nwait 10\nkey E\nwait 10\n' |
    exec "$play" --data "$data" --user "$out/small" --script -
) >"$out/stdout" 2>"$out/stderr" || status=$?
[ "$status" = 0 ] || { cat "$out/stderr"; fail "the game under a limit of 1 block ended with status $status"; }
[ "$(cat "$out/small/saved/Orvane/config.ini")" = "musicVolume=2" ] || fail "config.ini was changed"
ls "$out/small/saved/Orvane" | grep -q '\.tmp-' && fail "a temporary file was left: $(ls "$out/small/saved/Orvane")"
echo ok
