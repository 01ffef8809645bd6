#!/usr/bin/env bash
# Platform headers stay behind their boundaries: SDL only in src/Platform, OpenGL only in the GL
# driver and the window stand-in, POSIX only in src/Platform and *Linux files. Includes between the
# project's own folders run one way, down the layers of docs/ARCHITECTURE.md.
set -u
src="$2/src"
fail=0

report() {
  echo "$1:"
  echo "$2"
  fail=1
}

sdl=$(grep -rlE '#include *[<"](SDL[^>"]*|SDL2/[^>"]*)[>"]' "$src" | grep -v "^$src/Platform/" || true)
[ -z "$sdl" ] || report "SDL headers outside src/Platform" "$sdl"

gl=$(grep -rlE '#include *[<"](epoxy/|GL/|EGL/)' "$src" |
     grep -vE "^$src/(Display/Driver|Platform/Window)/" || true)
[ -z "$gl" ] || report "OpenGL headers outside the driver and the window" "$gl"

posix=$(grep -rlE '#include *<(unistd\.h|fcntl\.h|sys/[^>]*|dirent\.h|pthread\.h|execinfo\.h|dlfcn\.h|spawn\.h|poll\.h)>' "$src" |
        grep -v "^$src/Platform/" | grep -vE 'Linux\.(cpp|h)$' || true)
[ -z "$posix" ] || report "POSIX headers outside src/Platform and *Linux files" "$posix"

# The layer of a path under src/ (a file, or the file an include names), from the ground up.
layer() {
  case "$1" in
    Game/SGameStartUp.cpp | Game/SGameStates.cpp | Main/*) echo 7 ;;
    States/* | Dialogs/* | Steam/StateWorkshopWorlds.*) echo 6 ;;
    Controls/*) echo 5 ;;
    Display/Driver/*) echo 3 ;;
    Display/*) echo 4 ;;
    Objects/* | MapObjects/* | Script/* | Game/* | Steam/*) echo 2 ;;
    Core/*) echo 1 ;;
    Daxo/* | hss/* | Platform/*) echo 0 ;;
    *) echo "" ;;
  esac
}
layer_name=(engine Core model "display driver" Display Controls "states and dialogs" "composition root")

# One rule per layer line: a file includes only its own layer and those below it.
upward=""
while IFS= read -r line; do
  file=${line%%:*}
  target=${line#*:}
  target=${target#*\"}
  target=${target%%\"*}
  rel=${file#"$src"/}
  from=$(layer "$rel")
  to=$(layer "$target")
  [ -n "$from" ] && [ -n "$to" ] || continue
  if [ "$to" -gt "$from" ]; then
    upward+="$rel (${layer_name[$from]}) includes $target (${layer_name[$to]})"$'\n'
  fi
done < <(grep -rE '^#include *"' "$src" --include='*.cpp' --include='*.h')
[ -z "$upward" ] || report "Includes up the layers" "${upward%$'\n'}"

# The display driver knows only the engine, Core and itself: the window comes in as the platform's.
driver=$(grep -rE '^#include *"' "$src/Display/Driver" | grep -vE '#include *"(Daxo|hss|Platform|Core|Display/Driver)/' || true)
[ -z "$driver" ] || report "The display driver includes above Core" "$driver"

# Within the engine the mixer never names the platform; the platform's audio output is registered.
hss=$(grep -rlE '#include *"Platform/' "$src/hss" || true)
[ -z "$hss" ] || report "The mixer includes the platform" "$hss"

exit $fail
