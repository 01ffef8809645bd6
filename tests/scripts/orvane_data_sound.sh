#!/usr/bin/env bash
# orvane-data sound decodes Opus and WAV resources into WAV files.
set -eu
build="$1"
source="$2"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The fatal report of a refused sound logs to the user data folder: keep it in the scratch folder.
export XDG_DATA_HOME="$out"
tool="$build/bin/orvane-data"

# The other encoder's stream: 12,000 stereo frames behind the 44-byte header.
"$tool" sound "$source/tests/fixtures/sound" tone-opusenc "$out/tone.wav" >/dev/null
[ "$(stat -c %s "$out/tone.wav")" = 48044 ] || { echo "tone.wav: $(stat -c %s "$out/tone.wav") bytes"; exit 1; }
[ "$(head -c 4 "$out/tone.wav")" = RIFF ] || { echo "tone.wav: not RIFF"; exit 1; }

# A WAV resource comes out as it went in.
mkdir "$out/sounds"
cp "$out/tone.wav" "$out/sounds/copy.wav"
"$tool" sound "$out/sounds" copy "$out/copy.wav" >/dev/null
cmp "$out/tone.wav" "$out/copy.wav"

# A refused sound is the fatal report, and nothing is written.
printf 'RIFF\0\0\0\0WAVEjunk' >"$out/sounds/bad.wav"
if "$tool" sound "$out/sounds" bad "$out/bad.wav" >/dev/null 2>&1; then
  echo "bad.wav was accepted"
  exit 1
fi
[ ! -e "$out/bad.wav" ]
