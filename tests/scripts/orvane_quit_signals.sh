#!/usr/bin/env bash
# A closed terminal (SIGHUP) and SIGQUIT end the game as SIGTERM does: through its quit request, with
# the shutdown that writes config.ini once more, and with status 0. The game itself carries no leak
# suppressions for the graphics stack, so the sanitizer tree's leak check is off for these runs: the
# in-process tests check leaks.
set -u
build="$1"
work=$(mktemp -d)
game=""
trap '[ -n "$game" ] && kill -KILL "$game" 2>/dev/null; rm -rf "$work"' EXIT
ulimit -c 0

running() {
  local state=""
  [ -r "/proc/$game/stat" ] && read -r _ _ state _ < "/proc/$game/stat"
  [ -n "$state" ] && [ "$state" != Z ]
}
# Whether the game catches (SigCgt) or ignores (SigIgn) the signal: its bit in that mask of /proc.
signal_in() {
  local mask
  mask=$(awk -v field="$1:" '$1 == field { print $2 }' "/proc/$game/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (((16#$mask >> ($(kill -l "$2") - 1)) & 1))
}

for signal in HUP QUIT TERM; do
  rm -rf "$work/run"
  mkdir -p "$work/run/home" "$work/run/data" "$work/run/cwd"
  config="$work/run/data/Orvane/config.ini"
  (cd "$work/run/cwd" &&
    exec env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DOCUMENTS_DIR -u XDG_CONFIG_HOME \
      HOME="$work/run/home" XDG_DATA_HOME="$work/run/data" SDL_VIDEODRIVER=offscreen \
      SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe \
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
      "$build/bin/orvane" > "$work/run/out.txt" 2>&1) &
  game=$!
  # The start-up writes config.ini before it makes the window; the window's set-up is what takes the
  # signals. However slowly the machine starts the game, wait for both.
  until [ -f "$config" ] && signal_in SigCgt "$signal"; do
    running || break
    if signal_in SigIgn "$signal"; then
      echo "SIG$signal: the game was started with the signal ignored (a background job of a script?)"
      exit 1
    fi
    sleep 0.1
  done
  if [ ! -f "$config" ]; then
    echo "SIG$signal: the game wrote no config.ini at start-up"
    cat "$work/run/out.txt"
    exit 1
  fi
  if ! signal_in SigCgt "$signal"; then
    echo "SIG$signal: the game ended before it took the signal"
    cat "$work/run/out.txt"
    exit 1
  fi
  rm -f "$config"
  kill -s "$signal" "$game"
  wait "$game"
  status=$?
  game=""
  if [ "$status" -ne 0 ]; then
    echo "SIG$signal: the game ended with status $status"
    cat "$work/run/out.txt"
    exit 1
  fi
  [ -f "$config" ] || { echo "SIG$signal: the shutdown did not write config.ini"; exit 1; }
done
echo ok
