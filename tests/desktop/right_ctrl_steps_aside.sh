#!/usr/bin/env bash
# The right Ctrl key with the Left arrow steps aside in the real window: it is not the cancel key
# (the left Ctrl is), so the menu stays closed. A game is started offscreen, turned to face east and
# left to its exit save; under Xvfb the real game continues it and steps aside to the left (north)
# with the right Ctrl held; once a quick save shows the step has ended, the game's exit save has the
# player north of where it stood, still facing east (a loaded machine may hold the key long enough
# for a second step). xdotool presses the
# left Ctrl too when asked for the key by its name (Control_R), so the right Ctrl goes by its key code.
set -eu
build="$1"
for tool in xvfb-run xwd convert compare xdotool xkbcomp; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/user" "$work/cwd"
state() {  # a field of the first state line
  grep -oE "\"$1\": -?[0-9]+" "$work/state.json" | head -1 | grep -oE -- '-?[0-9]+$'
}

# A new game on the village square, its welcome read, turned east and left to its exit save.
printf 'wait 3\nnewgame\nwait 20\nkey Return\nwait 10\nkey Right\nwait 20\nstate %s\n' "$work/state.json" > "$work/start.play"
"$build/bin/orvane-play" --user "$work/user" --script "$work/start.play" > "$work/play.out" 2>&1 || {
  cat "$work/play.out"
  exit 1
}
x0=$(state x)
y0=$(state y)
[ "$(state facing)" = 270 ] || { echo "the new game does not face east: $(cat "$work/state.json")"; exit 1; }
[ -f "$work/user/saved/Orvane/Save0.save" ] || { echo "no exit save"; exit 1; }

# Runs inside the X server: the game from its menu, Continue, right Ctrl with Left, quit.
cat > "$work/inside.sh" <<'INSIDE'
set -u
build="$1" work="$2"
cd "$work/cwd"
"$build/bin/orvane" > "$work/game.out" 2>&1 &
game=$!
shot() { xwd -root -silent | convert xwd:- "PNG24:$1" 2>/dev/null; }
differs() {  # two shots that differ in more than a tenth of their pixels (compare may print 2.1e+06)
  compare -metric AE "$1" "$2" null: 2>&1 | awk '{ exit !($1 + 0 > 200000) }'
}
running() {
  local state=""
  [ -r "/proc/$game/stat" ] && read -r _ _ state _ < "/proc/$game/stat"
  [ -n "$state" ] && [ "$state" != Z ]
}
fail() {
  echo "$1"
  cat "$work/game.out"
  kill -KILL "$game" 2>/dev/null
  exit 1
}
# The keys go to the window under the pointer (no window manager): a corner of the full-screen window.
xdotool mousemove 4 1076
convert -size 1920x1080 xc:black "PNG24:$work/black.png"
# Each wait lasts as long as the game takes, however busy the machine; only a hang meets its limit.
deadline() { limit=$((SECONDS + 600)); }
in_time() { [ "$SECONDS" -lt "$limit" ] || fail "$1 within 600 s"; }
# The menu, once two shots in a row show the same picture.
deadline
until shot "$work/menu.png" && differs "$work/menu.png" "$work/black.png" && shot "$work/again.png" &&
  compare -metric AE "$work/menu.png" "$work/again.png" null: 2>&1 | awk '{ exit !($1 + 0 == 0) }'; do
  running || fail "the game ended before its menu was shown"
  in_time "no menu"
  sleep 0.5
done
xdotool key Return
deadline
until shot "$work/game.png" && differs "$work/game.png" "$work/menu.png"; do
  running || fail "the game ended after Continue"
  in_time "Continue did not bring the game back"
  sleep 0.5
done
right=$(xkbcomp -xkb "$DISPLAY" - 2>/dev/null | sed -nE 's/.*<RCTL> *= *([0-9]+);.*/\1/p' | head -1)
[ -n "$right" ] || fail "the X server's keymap has no right Ctrl"
xdotool keydown "$right" key Left keyup "$right"
# The exploration takes the quick save key only while it is idle, so the first quick save that the
# key makes is made once the step has ended.
quick="$work/user/saved/Orvane/QuickSave.save"
deadline
until [ -f "$quick" ]; do
  running || fail "the game ended before its quick save"
  in_time "no quick save"
  shot "$work/now.png" && ! differs "$work/now.png" "$work/menu.png" && fail "the menu opened"
  xdotool key F5
  sleep 0.5
done
kill -TERM "$game"
wait "$game" || fail "the game ended with status $?"
rm -f "$quick"
INSIDE

env -u SDL_VIDEODRIVER -u XDG_DOCUMENTS_DIR -u XDG_CONFIG_HOME \
  HOME="$work/home" XDG_DATA_HOME="$work/user/saved" \
  SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
  xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/inside.sh" "$build" "$work"

# Where the game left the player: its exit save, continued offscreen.
rm -f "$work/state.json"
printf 'wait 3\nkey Return\nwait 5\nstate %s\n' "$work/state.json" > "$work/continue.play"
"$build/bin/orvane-play" --user "$work/user" --script "$work/continue.play" > "$work/play.out" 2>&1 || {
  cat "$work/play.out"
  exit 1
}
[ "$(state code)" = 1 ] || { echo "not exploring: $(cat "$work/state.json")"; exit 1; }
if [ "$(state facing)" != 270 ] || [ "$(state x)" != "$x0" ] || [ "$(state y)" -ge "$y0" ]; then
  echo "right Ctrl with Left did not step aside to the north of ($x0, $y0), facing east: $(cat "$work/state.json")"
  exit 1
fi
echo ok
