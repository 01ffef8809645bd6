#!/usr/bin/env bash
# Platform headers stay behind their boundaries: SDL only in src/Platform, OpenGL only in the GL
# driver and the window stand-in, POSIX only in src/Platform and *Linux files.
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

exit $fail
