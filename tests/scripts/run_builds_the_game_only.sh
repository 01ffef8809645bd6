#!/usr/bin/env bash
# scripts/run builds the game and its sample data alone, not the tests and benchmarks, and then
# starts the game it built. Stand-ins for cmake, dpkg-query and the game record what is asked of them.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source_root="$(cd "$(dirname "$0")/../.." && pwd)"
mkdir -p "$work/tree/scripts" "$work/tree/build/bin" "$work/stubs"
cp "$source_root/scripts/run" "$source_root/scripts/common.sh" "$source_root/scripts/install-deps" \
  "$work/tree/scripts/"
cat > "$work/stubs/cmake" <<STUB
#!/bin/sh
echo "cmake \$*" >> "$work/calls.txt"
STUB
# Every package installed: a line per package named after the format.
printf '#!/bin/sh\nshift 2\nfor p in "$@"; do echo "$p install ok installed"; done\n' > "$work/stubs/dpkg-query"
printf '#!/bin/sh\necho game started >> "%s/calls.txt"\n' "$work" > "$work/tree/build/bin/orvane"
chmod +x "$work/stubs/cmake" "$work/stubs/dpkg-query" "$work/tree/build/bin/orvane"
PATH="$work/stubs:$PATH" "$work/tree/scripts/run" > "$work/out.txt" 2>&1 || {
  echo "scripts/run failed:"
  cat "$work/out.txt"
  exit 1
}
build_line=$(grep -- '--build' "$work/calls.txt")
case "$build_line" in
  *"--target orvane sample-data"*) ;;
  *)
    echo "scripts/run does not build only the game and its data: $build_line"
    exit 1
    ;;
esac
tail -1 "$work/calls.txt" | grep -q "game started" || {
  echo "scripts/run did not start the game after building it"
  exit 1
}
grep -q '=== build the game and its sample data' "$work/out.txt" || {
  echo "scripts/run does not say what it builds:"
  cat "$work/out.txt"
  exit 1
}
echo ok
