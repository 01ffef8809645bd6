# Sourced by the orvane-data build scripts as `source lib/refusals.sh BUILD_DIR SOURCE_DIR`: the tool, a
# scratch folder that goes with the script (also the user's data folder), and the cases' helpers.
build="$1"
source="$2"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export XDG_DATA_HOME="$out"
tool="$build/bin/orvane-data"

# The line of the first match of a pattern in a file of the sample data (FILE relative to sampledata/).
line_of() { grep -n -m1 -- "$2" "$source/sampledata/$1" | cut -d: -f1; }

# `refused EDIT TEXT` runs EDIT in a fresh copy of the sample data and expects `orvane-data build` to
# refuse it with TEXT in its error, leaving nothing behind: no output, no folder it built in.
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

# `refused_at FILE EDIT TEXT FOUND` runs the sed EDIT on FILE (relative to sampledata/) in a fresh copy and
# expects TEXT at the line of the changed file that first holds FOUND (a fixed text), named as the
# build names a line of that file: "FILE line N: " in a text, "NAME.txt:N: " in a map.
refused_at() {
  local at where
  at=$(sed "$2" "$source/sampledata/$1" | grep -n -m1 -F -- "$4" | cut -d: -f1)
  case $1 in
    */maps/*) where="$(basename "$1"):$at: " ;;
    *) where="$1 line $at: " ;;
  esac
  refused "sed -i '$2' $1" "$where$3"
}
