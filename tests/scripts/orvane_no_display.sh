#!/usr/bin/env bash
# The game with no display at all: it must not fall back to running unseen on SDL's offscreen driver,
# but end at once in its fatal report saying there is no display.
set -u
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/data"
cd "$work"
ulimit -c 0
# Only a game that runs on unseen meets the time limit, however busy the machine.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DOCUMENTS_DIR -u XDG_CONFIG_HOME \
  HOME="$work/home" XDG_DATA_HOME="$work/data" SDL_AUDIODRIVER=dummy \
  timeout -s KILL 600 "$build/bin/orvane" > "$work/out.txt" 2>&1
status=$?
if [ "$status" -eq 137 ]; then
  echo "the game ran on without a display until it was killed"
  exit 1
fi
if [ "$status" -eq 0 ]; then
  echo "the game ended without a report"
  exit 1
fi
grep -q 'Error in Platform/Window at line 24\. \[No display: ' "$work/out.txt" || {
  echo "no report of the missing display:"
  cat "$work/out.txt"
  exit 1
}
grep -q 'No display: ' "$work/data/Orvane/logs/errorlog.txt"
echo ok
