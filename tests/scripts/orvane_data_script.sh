#!/usr/bin/env bash
# orvane-data asm, disasm and runscript on small scripts.
set -eu
tool="$1/bin/orvane-data"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat >"$work/small.ors" <<'SRC'
// precedence, a call inside a call, an object reference
x = 2 + 3 * 4;
t = "a\gb" "c";
message("hi " + x, -1);
door1.open();
setglobal("t", gettime());
SRC
"$tool" runscript "$work/small.ors" --result gettime=42 >"$work/run.txt"
cat >"$work/run.expected" <<'OUT'
call (this).message("hi ", 13, "")
call door1.open("", "", "")
call (this).gettime("", "", "")
call (this).setglobal("t", 42, "")
outcome 0 no error
var x = 14
var t = "a\tbc"
OUT
diff -u "$work/run.expected" "$work/run.txt"

# A script error ends the program with status 3; return is a normal end.
printf 'a = 1;\nelse;\nb = 2;\n' >"$work/error.ors"
status=0
"$tool" runscript "$work/error.ors" >"$work/error.txt" || status=$?
[ "$status" -eq 3 ] || { echo "status $status for a script error"; exit 1; }
printf 'outcome 10 else without if\nvar a = 1\n' | diff -u - "$work/error.txt"
printf 'return;\n' >"$work/return.ors"
"$tool" runscript "$work/return.ors" | grep -qx 'outcome 20 return'

# The block as laid out for record offset 2, read back; the compiled block runs the same.
printf 'x = 300;\n' >"$work/d.ors"
"$tool" asm "$work/d.ors" "$work/d.bin" --offset 2
"$tool" disasm "$work/d.bin" --offset 2 >"$work/d.txt"
printf '6\t13\tline\t1\n12\t8\tvariable\t0 "x"\n16\t81\t=\n17\t31\tinteger\t300\n20\t3\t;\n21\t0\tend\nnames\t1\n0\t"x"\n' |
  diff -u - "$work/d.txt"
"$tool" runscript "$work/d.bin" --bin --offset 2 | grep -qx 'var x = 300'

# A damaged block is a fatal report (status 1) naming the file; the assembler names the line.
printf '\x00\x00\x09\x00\x09\x00' >"$work/bad.bin"
status=0
"$tool" runscript "$work/bad.bin" --bin 2>"$work/bad.txt" || status=$?
[ "$status" -eq 1 ] || { echo "status $status for a damaged block"; exit 1; }
grep -q 'Script/SEngineRun at line 812.*bad.bin' "$work/bad.txt" || { cat "$work/bad.txt"; exit 1; }
printf 'x = 1;\ny = nosuchfunction(2);\n' >"$work/unknown.ors"
! "$tool" asm "$work/unknown.ors" "$work/unknown.bin" 2>"$work/unknown.txt"
grep -q 'line 2: "nosuchfunction" is no script function' "$work/unknown.txt" || { cat "$work/unknown.txt"; exit 1; }
"$tool" asm --help | grep -q 'Raw form'
echo ok
