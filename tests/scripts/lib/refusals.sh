# Sourced by the orvane-data build scripts: `refused EDIT TEXT` runs EDIT in a fresh copy of the sample
# data and expects `orvane-data build` to refuse it with TEXT in its error, leaving nothing behind: no
# output folder and no folder of the build beside it. Needs $tool, $source and $out.
refused() {
  rm -rf "$out/broken" "$out/bad"
  cp -r "$source/sampledata" "$out/broken"
  (cd "$out/broken" && eval "$1")
  if "$tool" build "$out/bad" --source "$out/broken" 2>"$out/err.txt"; then
    echo "accepted: $1"
    exit 1
  fi
  grep -qF -- "$2" "$out/err.txt" || { echo "$1:" && cat "$out/err.txt" && exit 1; }
  if [ -e "$out/bad" ] || ls -A "$out" | grep -q '^\.bad\.'; then
    echo "$1: the refused build left files behind"
    exit 1
  fi
}
