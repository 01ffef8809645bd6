#!/usr/bin/env bash
# orvane-data image decodes pictures of a resource folder into PNG files that hold the same pixels.
set -eu
build="$1"
source="$2"
images="$source/tests/fixtures/images"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir -p "$out/data/pictures"
for picture in rgb24.bmp rgba32.bmp mono1.bmp dxt1.dds pal8.bmp indexed.pcx; do
  cp "$images/$picture" "$out/data/pictures/"
done

check() {  # id, reference
  "$build/bin/orvane-data" image "$out/data" "pictures/$1" "$out/$1.png" >/dev/null
  differing=$(compare -metric AE "$out/$1.png" "$images/$2" null: 2>&1 || true)
  if [ "$differing" != "0" ]; then
    echo "$1: $differing pixels differ from $2"
    exit 1
  fi
}

check rgb24 pattern-rgb.png
check rgba32 pattern.png
check mono1 mono.png
check dxt1 dxt1-decoded.png

# A refused picture is the fatal report, and no PNG is written.
if message=$("$build/bin/orvane-data" image "$out/data" pictures/pal8 "$out/pal8.png" 2>&1); then
  echo "pal8.bmp was accepted"
  exit 1
fi
case "$message" in
  *"Error in Daxo/Graphics/BMP at line 384."*) ;;
  *) echo "unexpected report: $message"; exit 1 ;;
esac
[ ! -e "$out/pal8.png" ]
# A missing id is a message, not a report.
if "$build/bin/orvane-data" image "$out/data" pictures/none "$out/none.png" 2>/dev/null; then
  echo "a missing picture was decoded"
  exit 1
fi
