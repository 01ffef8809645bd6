# Shared by scripts/run and scripts/test: the tree, ccache set for fresh clones, the configure step.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=true
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/orvane-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
JOBS="$(nproc)"

stage_start() {
  STAGE_NAME="$1"
  STAGE_T0=$(date +%s)
  echo "=== $STAGE_NAME"
}

stage_end() {
  echo "=== $STAGE_NAME: $(( $(date +%s) - STAGE_T0 )) s"
}

# configure BUILD_DIR [cmake args...]
configure() {
  local dir="$1"; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
}
