#!/usr/bin/env bash
# A fatal report on a desktop: a real X server (Xvfb, which has none of the core fonts that SDL's own
# box asks for) with a window manager that keeps a full-screen window above every other, as desktops
# keep the full-screen game that has the focus (desktop_probe wm). Three games fail: one beside a
# damaged data.pak, before it has a window; two in exclusive full screen, one whose data lacks the
# main menu's logo (the report comes from the window's own thread) and one whose title music does not
# decode (the report comes from the sound's feeder thread). Each report's box must show where the
# player sees it, above everything, take the keyboard and stay until it is answered with Return; a
# full-screen game must have left full screen and be minimised; the game must then end in its
# report, logged and on stderr.
set -u
build="$1"
source="$2"
for tool in xvfb-run xdotool xwininfo xwd convert zip; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/inside.sh" <<'INSIDE'
set -u
work="$1" build="$2" full_screen="$3"
cd "$work"
ulimit -c 0
"$build/bin/desktop_probe" wm > "$work/wm.out" 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null' EXIT
# Each wait lasts as long as the program takes, however busy the machine; only a hang meets its limit.
deadline=$((SECONDS + 600))
until grep -q '^ready$' "$work/wm.out"; do
  kill -0 "$wm" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ] || break
  sleep 0.1
done
grep -q '^ready$' "$work/wm.out" || { echo "the window manager did not start: $(cat "$work/wm.out")"; exit 1; }
"$work/game/orvane" > "$work/game.out" 2>&1 &
game=$!
running() {
  local state=""
  [ -r "/proc/$game/stat" ] && read -r _ _ state _ < "/proc/$game/stat"
  [ -n "$state" ] && [ "$state" != Z ]
}
box=""
deadline=$((SECONDS + 600))
while [ "$SECONDS" -lt "$deadline" ]; do
  sleep 0.5
  box=$(xdotool search --name '^Error - Orvane$' 2>/dev/null | head -1)
  [ -n "$box" ] && break
  if ! running; then
    echo "the game ended without showing its error box"
    cat "$work/game.out"
    exit 1
  fi
done
if [ -z "$box" ]; then
  echo "no error box within 600 s"
  kill -KILL "$game"
  exit 1
fi
# The full-screen game steps aside: out of full screen and minimised, as its manager sees it. Its
# window's thread does so when it next looks at its events, which a busy machine may delay.
if [ "$full_screen" = 1 ]; then
  window=$(xdotool search --name '^Orvane$' 2>/dev/null | head -1)
  deadline=$((SECONDS + 600))
  until state=$("$build/bin/desktop_probe" state "$window" 2>&1) && [ "$state" = "unmapped iconic windowed" ]; do
    running && [ "$SECONDS" -lt "$deadline" ] || break
    sleep 0.5
  done
  if [ "$state" != "unmapped iconic windowed" ]; then
    echo "the full-screen game did not step aside for its error box: $state"
    kill -KILL "$game"
    exit 1
  fi
fi
# The player sees it: the screen shows the box's white face inside its corner, once it is painted.
deadline=$((SECONDS + 600))
while :; do
  eval "$(xwininfo -id "$box" | awk '/Absolute upper-left X/ {print "x=" $NF} /Absolute upper-left Y/ {print "y=" $NF}')"
  xwd -root -silent | convert xwd:- "PNG32:$work/screen.png"
  pixel=$(convert "$work/screen.png" -crop "1x1+$((x + 4))+$((y + 4))" -depth 8 txt:- | tail -1)
  case "$pixel" in *"#FFFFFFFF"*) break ;; esac
  if ! running || [ "$SECONDS" -ge "$deadline" ]; then
    echo "the screen does not show the error box at ($x, $y): $pixel"
    kill -KILL "$game"
    exit 1
  fi
  sleep 0.5
done
# The box waits for its answer.
if ! running; then
  echo "the game ended while its error box was still open"
  exit 1
fi
# Return answers it wherever the pointer is (Xvfb runs no window manager that would give it the focus).
xdotool mousemove 0 0 key Return
wait "$game"
echo "$?" > "$work/status"
INSIDE

# Exclusive full screen at the screen's own size.
full_screen_config=$'videoMode=2\nfullscreenWidth=1280\nfullscreenHeight=720'

# One failing game: its case (what is wrong with its data.pak), its config.ini (or none) and the
# source id its report names.
run_case() {
  local name="$1" config="$2" source_id="$3"
  local case="$work/$name"
  mkdir -p "$case/home" "$case/data/Orvane" "$case/game"
  # The game reads the data.pak beside its executable.
  cp "$build/bin/orvane" "$case/game/orvane"
  case "$name" in
    damaged) printf 'not an archive at all' > "$case/game/data.pak" ;;
    no_logo)
      cp "$build/bin/data.pak" "$case/game/data.pak"
      zip -q -d "$case/game/data.pak" controls/main/logo.bmp || { echo "$name: no logo to take out"; return 1; }
      ;;
    undecodable_music)
      # A short stream whose first audio packet (at byte 257) says it holds no frames at all.
      cp "$build/bin/data.pak" "$case/game/data.pak"
      mkdir -p "$case/pak/music"
      cp "$source/tests/fixtures/sound/tone-opusenc.ogg" "$case/pak/music/title.ogg"
      printf '\xff\x00' | dd of="$case/pak/music/title.ogg" bs=1 seek=257 conv=notrunc status=none
      (cd "$case/pak" && zip -q "$case/game/data.pak" music/title.ogg) || { echo "$name: no music put in"; return 1; }
      ;;
  esac
  [ -n "$config" ] && printf '%s\n' "$config" > "$case/data/Orvane/config.ini"
  cp "$work/inside.sh" "$case/inside.sh"

  env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u XDG_DOCUMENTS_DIR -u XDG_CONFIG_HOME \
    HOME="$case/home" XDG_DATA_HOME="$case/data" \
    SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
    xvfb-run -a -s "-screen 0 1280x720x24" bash "$case/inside.sh" "$case" "$build" "$([ -n "$config" ] && echo 1)" ||
    {
      echo "($name)"
      return 1
    }

  local status
  status=$(cat "$case/status" 2>/dev/null)
  # The report ends the process by abort.
  [ "$status" = 134 ] || { echo "$name: the game ended with status $status"; cat "$case/game.out"; return 1; }
  grep -q "Error in $source_id at line " "$case/game.out" || {
    echo "$name: no report on stderr:"
    cat "$case/game.out"
    return 1
  }
  grep -q "Error in $source_id at line " "$case/data/Orvane/logs/errorlog.txt" || {
    echo "$name: no report in the error log"
    return 1
  }
}

run_case damaged "" "Daxo/ResourceSystem/ZipFile" || exit 1
# The start's check of the game's pictures fails on the window's own thread once the window and its
# device are up.
run_case no_logo "$full_screen_config" "Game/SControlPictures" || exit 1
# The title music fails on the feeder thread while the window's thread runs the menu.
run_case undecodable_music "$full_screen_config" "hss/hssChannel" || exit 1
for name in no_logo undecodable_music; do
  grep -q '^videoMode=2' "$work/$name/data/Orvane/config.ini" || {
    echo "$name: the game did not open in exclusive full screen"
    exit 1
  }
done
echo ok
