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

# One rule per layer line: a file includes only its own layer and those below it. Layers from the
# ground up, as docs/ARCHITECTURE.md lists them.
upward=$(cd "$src" && grep -rE '^#include *"' . --include='*.cpp' --include='*.h' | awk '
  function layer(path) {
    if (path ~ /^Main\//) return 7
    if (path ~ /^(States|Dialogs)\//) return 6
    if (path ~ /^Controls\//) return 5
    if (path ~ /^Display\/Driver\//) return 3
    if (path ~ /^Display\//) return 4
    if (path ~ /^(Objects|MapObjects|Script|Game|Steam)\//) return 2
    if (path ~ /^Core\//) return 1
    if (path ~ /^(Daxo|hss|Platform)\//) return 0
    return -1
  }
  BEGIN {
    split("engine,Core,model,display driver,Display,Controls,states and dialogs,composition root", name, ",")
  }
  {
    file = $0; sub(/^\.\//, "", file); sub(/:.*/, "", file)
    target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    from = layer(file); to = layer(target)
    if (from >= 0 && to > from) print file " (" name[from + 1] ") includes " target " (" name[to + 1] ")"
  }')
[ -z "$upward" ] || report "Includes up the layers" "$upward"

# Within the model, headers include one way: the tables (Objects), the scripts, the map objects, then
# Game's world, maps, player and game object. Sources of the model may use any model header.
model=$(cd "$src" && grep -rE '^#include *"' . --include='*.h' | awk '
  function rank(path) {
    if (path ~ /^Objects\//) return 0
    if (path ~ /^Script\//) return 1
    if (path ~ /^MapObjects\//) return 2
    if (path ~ /^(Game|Steam)\//) return 3
    return -1
  }
  {
    file = $0; sub(/^\.\//, "", file); sub(/:.*/, "", file)
    target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    from = rank(file); to = rank(target)
    if (from >= 0 && to > from) print file " includes " target
  }')
[ -z "$model" ] || report "Model headers that include a model folder above their own" "$model"

# No two folders include each other (a subfolder counts with its folder, but the display driver, a
# layer of its own); between model folders the headers' order above stands for this.
loops=$(cd "$src" && grep -rE '^#include *"' . --include='*.cpp' --include='*.h' | awk '
  function folder(path) {
    if (path ~ /^Display\/Driver\//) return "Display/Driver"
    sub(/\/.*/, "", path)
    return path
  }
  function model(f) { return f ~ /^(Objects|MapObjects|Script|Game|Steam)$/ }
  {
    file = $0; sub(/^\.\//, "", file); sub(/:.*/, "", file)
    target = $0; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    a = folder(file); b = folder(target)
    if (a == b || (model(a) && model(b))) next
    if (!((a, b) in seen)) seen[a, b] = file " includes " target
  }
  END {
    for (pair in seen) {
      split(pair, ab, SUBSEP)
      if (ab[1] < ab[2] && ((ab[2], ab[1]) in seen)) print seen[pair] "; " seen[ab[2], ab[1]]
    }
  }')
[ -z "$loops" ] || report "Folders that include each other" "$loops"

# The composition root lives in src/Main alone, so no folder of a lower layer includes from above.
root=$(ls "$src"/Game/SGame{StartUp,States,Panels}.cpp 2>/dev/null || true)
[ -z "$root" ] || report "Composition root files outside src/Main" "$root"

# Controls see the game through its narrow context (Game/SGameContext.h), never the game object.
controls=$(grep -lE '#include *"Game/SGame\.h"' "$src"/Controls/* || true)
[ -z "$controls" ] || report "Controls that include the game object" "$controls"

# The display driver knows only the engine, Core and itself: the window comes in as the platform's.
driver=$(grep -rE '^#include *"' "$src/Display/Driver" | grep -vE '#include *"(Daxo|hss|Platform|Core|Display/Driver)/' || true)
[ -z "$driver" ] || report "The display driver includes above Core" "$driver"

# The first-person view sits below the rest of Display: it reaches the display that owns it through
# its host interface (Display/View/ViewHost.h).
view=$(grep -rE '^#include *"Display/' "$src/Display/View" | grep -vE '#include *"Display/(View|Driver)/' || true)
[ -z "$view" ] || report "The first-person view includes the rest of Display" "$view"

# Within the engine the mixer never names the platform; the platform's audio output is registered.
hss=$(grep -rlE '#include *"Platform/' "$src/hss" || true)
[ -z "$hss" ] || report "The mixer includes the platform" "$hss"

# The engine's own core names neither the mixer nor the platform: the platform's fatal box is
# registered, and the user's folders are the core's.
daxo=$(grep -rlE '#include *"(Platform|hss)/' "$src/Daxo" || true)
[ -z "$daxo" ] || report "The engine core includes the mixer or the platform" "$daxo"

exit $fail
