#!/usr/bin/env bash
# scripts/run and scripts/test configure the release tree with the same settings, so that the second
# one builds on the first one's work instead of compiling every file again; ORVANE_JOBS sets how many
# jobs both build with. Stand-ins for cmake, ctest, dpkg-query and the game record what is asked.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source_root="$(cd "$(dirname "$0")/../.." && pwd)"
mkdir -p "$work/tree/scripts" "$work/tree/build/bin" "$work/stubs"
cp "$source_root/scripts/run" "$source_root/scripts/test" "$source_root/scripts/common.sh" \
  "$source_root/scripts/install-deps" "$work/tree/scripts/"
cat > "$work/stubs/cmake" <<STUB
#!/bin/sh
echo "cmake \$*" >> "$work/calls.txt"
STUB
cat > "$work/stubs/ctest" <<'STUB'
#!/bin/sh
echo "100% tests passed, 0 tests failed out of 1"
STUB
printf '#!/bin/sh\nshift 2\nfor p in "$@"; do echo "$p install ok installed"; done\n' > "$work/stubs/dpkg-query"
printf '#!/bin/sh\n' > "$work/tree/build/bin/orvane"
chmod +x "$work/stubs/"* "$work/tree/build/bin/orvane"
for script in run test; do
  : > "$work/calls.txt"
  ORVANE_JOBS=3 PATH="$work/stubs:$PATH" "$work/tree/scripts/$script" > "$work/out.txt" 2>&1 || {
    echo "scripts/$script failed:"
    cat "$work/out.txt"
    exit 1
  }
  grep -F -- "-B $work/tree/build " "$work/calls.txt" > "$work/$script-configure.txt"
  grep -F -- "--build $work/tree/build " "$work/calls.txt" > "$work/$script-build.txt"
  [ -s "$work/$script-configure.txt" ] || { echo "scripts/$script did not configure build/"; exit 1; }
  grep -q -- "-j 3" "$work/$script-build.txt" || { echo "scripts/$script ignores ORVANE_JOBS:"; cat "$work/$script-build.txt"; exit 1; }
done
cmp -s "$work/run-configure.txt" "$work/test-configure.txt" || {
  echo "scripts/run and scripts/test configure build/ differently:"
  cat "$work/run-configure.txt" "$work/test-configure.txt"
  exit 1
}
echo ok
