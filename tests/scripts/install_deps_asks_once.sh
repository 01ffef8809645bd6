#!/usr/bin/env bash
# scripts/install-deps asks the package database once for all its packages (each question reads the
# whole database), and installs only what is missing: a package not installed and one unknown.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source_root="$(cd "$(dirname "$0")/../.." && pwd)"
mkdir -p "$work/stubs"
# The stand-in knows every package as installed, but for xdotool (removed, its configuration kept)
# and zip (never heard of), and records each call.
cat > "$work/stubs/dpkg-query" <<STUB
#!/bin/bash
echo "dpkg-query \$*" >> "$work/calls.txt"
shift 2
status=0
for p in "\$@"; do
  case "\$p" in
    zip) echo "dpkg-query: no packages found matching \$p" >&2; status=1 ;;
    xdotool) printf '%s deinstall ok config-files\n' "\$p" ;;
    *) printf '%s install ok installed\n' "\$p" ;;
  esac
done
exit \$status
STUB
printf '#!/bin/sh\necho "apt-get $*" >> "%s/calls.txt"\n' "$work" > "$work/stubs/apt-get"
cp "$work/stubs/apt-get" "$work/stubs/sudo"
sed -i 's/apt-get \$\*/sudo $*/' "$work/stubs/sudo"
chmod +x "$work/stubs/"*
PATH="$work/stubs:$PATH" "$source_root/scripts/install-deps" > "$work/out.txt" 2>&1 || {
  echo "scripts/install-deps failed:"
  cat "$work/out.txt"
  exit 1
}
queries=$(grep -c '^dpkg-query' "$work/calls.txt")
[ "$queries" -eq 1 ] || { echo "dpkg-query ran $queries times"; exit 1; }
install=$(grep -E '^(apt-get|sudo) .*install' "$work/calls.txt" | sed 's/^sudo //')
case "$install" in
  "apt-get install -y -qq --no-install-recommends xdotool zip") ;;
  *)
    echo "installs: $install"
    cat "$work/calls.txt"
    exit 1
    ;;
esac

# With everything installed it asks once and installs nothing.
: > "$work/calls.txt"
sed -i 's/^    zip) .*/    zip) printf "%s install ok installed\\n" "$p" ;;/; s/^    xdotool) .*/    xdotool) printf "%s install ok installed\\n" "$p" ;;/' \
  "$work/stubs/dpkg-query"
PATH="$work/stubs:$PATH" "$source_root/scripts/install-deps" > "$work/out.txt" 2>&1 || {
  echo "scripts/install-deps failed with everything installed:"
  cat "$work/out.txt"
  exit 1
}
[ "$(cat "$work/calls.txt" | wc -l)" -eq 1 ] || { echo "calls:"; cat "$work/calls.txt"; exit 1; }
grep -q '^dpkg-query' "$work/calls.txt" || { cat "$work/calls.txt"; exit 1; }
echo ok
