#!/usr/bin/env bash
# The real game in a real window: Xvfb at 1920x1080, the default config (a borderless window at the
# desktop's size), no sound device. The screen must show the golden main menu (waited for as long as
# the game takes: only a hang meets the ten minutes); the window must carry the program's icon and the
# pointer over it be the program's, both as the data holds them; SIGTERM must end the game cleanly with
# config.ini written in full.
set -eu
build="$1"
source="$2"
golden="$source/tests/golden/main_menu_1920x1080.png"
diff="$build/golden-diff/main_menu_1920x1080.diff.png"
for tool in xvfb-run xwd convert xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps"; exit 1; }
done
[ -f "$golden" ] || { echo "no reference frame $golden"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/data" "$work/cwd"

# Runs inside the X server: starts the game, waits for the main menu, closes the game.
cat > "$work/inside.sh" <<'INSIDE'
set -u
build="$1" golden="$2" diff="$3" work="$4"
cd "$work/cwd"
"$build/bin/orvane" > "$work/game.out" 2>&1 &
game=$!
# An ended child stays a zombie until it is waited for.
running() {
  local state=""
  [ -r "/proc/$game/stat" ] && read -r _ _ state _ < "/proc/$game/stat"
  [ -n "$state" ] && [ "$state" != Z ]
}
shown=0
deadline=$((SECONDS + 600))
while [ "$SECONDS" -lt "$deadline" ]; do
  sleep 0.5
  if ! running; then
    echo "the game ended before the main menu was shown"
    cat "$work/game.out"
    exit 1
  fi
  xwd -root -silent | convert xwd:- "PNG32:$work/screen.png" 2>/dev/null || continue
  if "$build/bin/orvane-data" compare "$work/screen.png" "$golden" "$diff" > "$work/compare.out"; then
    shown=1
    break
  fi
done
if [ "$shown" -ne 1 ]; then
  echo "the screen did not show the main menu within 600 s: $(cat "$work/compare.out")"
  kill -KILL "$game"
  exit 1
fi
# What the desktop shows of the window: its icon, and the pointer once it is over the window.
window=$(xdotool search --name '^Orvane$' | head -1)
if ! "$build/bin/desktop_probe" icon "$window" "$work/icon.pam" > /dev/null; then
  kill -KILL "$game"
  exit 1
fi
pointer=""
step=0
deadline=$((SECONDS + 600))
while [ "$SECONDS" -lt "$deadline" ] && running; do
  step=$((step % 20 + 1))
  xdotool mousemove $((900 + step)) 500
  sleep 0.5
  "$build/bin/desktop_probe" cursor "$work/cursor.pam" > "$work/cursor.out" || continue
  pointer=$(cat "$work/cursor.out")
  [ "$pointer" = "cursor 32x32 hot 0 0" ] && break
done
if [ "$pointer" != "cursor 32x32 hot 0 0" ]; then
  echo "the pointer over the window is not the program's: $pointer"
  kill -KILL "$game"
  exit 1
fi
# SDL turns the signal into the quit request, as closing the window does.
kill -TERM "$game"
wait "$game"
status=$?
if [ "$status" -ne 0 ]; then
  echo "the game ended with status $status"
  cat "$work/game.out"
  exit 1
fi
INSIDE

env -u SDL_VIDEODRIVER -u XDG_DOCUMENTS_DIR -u XDG_CONFIG_HOME \
  HOME="$work/home" XDG_DATA_HOME="$work/data" \
  SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
  xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/inside.sh" "$build" "$golden" "$diff" "$work"

# The icon is the picture "program/128" and the pointer "program/129" of the data.
for picture in icon:128 cursor:129; do
  name=${picture%%:*}
  convert "$work/$name.pam" "PNG32:$work/$name.png"
  "$build/bin/orvane-data" image "$build/bin/data.pak" "program/${picture#*:}" "$work/$name-data.png" > /dev/null
  if ! "$build/bin/orvane-data" compare "$work/$name.png" "$work/$name-data.png" "$work/$name-diff.png"; then
    echo "the window's $name is not the data's picture program/${picture#*:}"
    exit 1
  fi
done

config="$work/data/Orvane/config.ini"
[ -f "$config" ] || { echo "config.ini was not written"; exit 1; }
# Every key the preferences know, each on a line of its own.
keys=$("$build/bin/orvane-data" prefs /dev/null | cut -d= -f1)
[ "$(echo "$keys" | wc -l)" -eq 62 ]
for key in $keys; do
  grep -q "^$key=" "$config" || { echo "config.ini has no $key"; exit 1; }
done
grep -q "^videoMode=1" "$config"
if [ -e "$work/data/Orvane/logs/errorlog.txt" ]; then
  echo "the game reported an error:"
  cat "$work/data/Orvane/logs/errorlog.txt"
  exit 1
fi
echo ok
