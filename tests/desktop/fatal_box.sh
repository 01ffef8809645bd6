#!/usr/bin/env bash
# A fatal report on a desktop: a real X server (Xvfb, which has none of the core fonts that SDL's own
# box asks for) and the game started beside a damaged data.pak. The report's box must show, stay until
# it is answered, and the game must then end in its report, logged and on stderr.
set -u
build="$1"
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps"; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/data" "$work/game"
# The game reads the data.pak beside its executable.
cp "$build/bin/orvane" "$work/game/orvane"
printf 'not an archive at all' > "$work/game/data.pak"

cat > "$work/inside.sh" <<'INSIDE'
set -u
work="$1"
cd "$work"
ulimit -c 0
"$work/game/orvane" > "$work/game.out" 2>&1 &
game=$!
running() {
  local state=""
  [ -r "/proc/$game/stat" ] && read -r _ _ state _ < "/proc/$game/stat"
  [ -n "$state" ] && [ "$state" != Z ]
}
box=""
deadline=$((SECONDS + 60))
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
  echo "no error box within 60 s"
  kill -KILL "$game"
  exit 1
fi
# The box waits for its answer.
sleep 1
if ! running; then
  echo "the game ended while its error box was still open"
  exit 1
fi
# Return into the box (the pointer gives it the focus: Xvfb runs no window manager).
xdotool mousemove --window "$box" 20 20 key Return
for _ in $(seq 100); do
  running || break
  sleep 0.1
done
if running; then
  echo "the game did not end within 10 s of closing its error box"
  kill -KILL "$game"
  exit 1
fi
wait "$game"
echo "$?" > "$work/status"
INSIDE

env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u XDG_DOCUMENTS_DIR -u XDG_CONFIG_HOME \
  HOME="$work/home" XDG_DATA_HOME="$work/data" \
  SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
  xvfb-run -a -s "-screen 0 1280x720x24" bash "$work/inside.sh" "$work" || exit 1

status=$(cat "$work/status" 2>/dev/null)
# The report ends the process by abort.
[ "$status" = 134 ] || { echo "the game ended with status $status"; cat "$work/game.out"; exit 1; }
grep -q 'Error in Daxo/ResourceSystem/ZipFile at line ' "$work/game.out" || {
  echo "no report on stderr:"
  cat "$work/game.out"
  exit 1
}
grep -q 'Error in Daxo/ResourceSystem/ZipFile at line ' "$work/data/Orvane/logs/errorlog.txt" || {
  echo "no report in the error log"
  exit 1
}
echo ok
