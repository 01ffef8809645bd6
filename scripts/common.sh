# Shared by scripts/run and scripts/test: the tree, ccache set for fresh clones, the configure step.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=true
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/orvane-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# Every core by default; ORVANE_JOBS=2 scripts/run builds and tests with two.
JOBS="${ORVANE_JOBS:-$(nproc)}"

stage_start() {
  STAGE_NAME="$1"
  STAGE_T0=$(date +%s)
  echo "=== $STAGE_NAME"
}

stage_end() {
  echo "=== $STAGE_NAME: $(( $(date +%s) - STAGE_T0 )) s"
}

# configure BUILD_DIR [cmake args...]
# Every tree builds with clang: the tests share a precompiled header only there (they compile in half
# the time), and the game that is run is then the one the sanitizer tree checks.
configure() {
  local dir="$1"; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "$@" >/dev/null
}

# The release tree, configured alike by scripts/run and scripts/test: a change of any flag changes
# every compile command, and the other script would then compile the whole game again.
configure_release() {
  configure "$ROOT/build" -DCMAKE_BUILD_TYPE=Release -DORVANE_WERROR=ON
}
