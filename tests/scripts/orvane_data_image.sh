#!/usr/bin/env bash
# orvane-data image decodes picture files into PNG files that hold the same pixels.
set -eu
build="$1"
source="$2"
images="$source/tests/fixtures/images"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The fatal report of a refused picture logs to the user data folder: keep it in the scratch folder.
export XDG_DATA_HOME="$out"

check() {  # picture, reference
  "$build/bin/orvane-data" image "$images/$1" "$out/$1.png" >/dev/null
  differing=$(compare -metric AE "$out/$1.png" "$images/$2" null: 2>&1 || true)
  if [ "$differing" != "0" ]; then
    echo "$1: $differing pixels differ from $2"
    exit 1
  fi
}

check rgb24.bmp pattern-rgb.png
check rgba32.bmp pattern.png
check mono1.bmp mono.png
check dxt1.dds dxt1-decoded.png

# A refused picture is the fatal report, and no PNG is written.
if "$build/bin/orvane-data" image "$images/pal8.bmp" "$out/pal8.png" >/dev/null 2>&1; then
  echo "pal8.bmp was accepted"
  exit 1
fi
[ ! -e "$out/pal8.png" ]
