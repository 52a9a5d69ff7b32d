#!/usr/bin/env bash
# Inputs built to cost time or memory, each near the 64 MB an input may
# have: every importer reads them within a few times their size in memory
# (the run has 256 MB of address space) and in time that grows with their
# size alone, and ends with a clean message; with too little memory a run
# says so and writes nothing.
#
# Usage: hostile_inputs_test.sh GLYMORPH
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "hostile_inputs_test: $*" >&2; exit 1; }

face='<svg xmlns="http://www.w3.org/2000/svg"><font horiz-adv-x="10"><font-face units-per-em="21" ascent="21" cap-height="21"/>'
foot='</font></svg>'
# `count` times `text`, with no line end.
repeat() { yes "$2" | head -n "$1" | tr -d '\n'; }
# A long tag name and 200,000 attributes: each fault's text once named the
# whole tag, which made reading them quadratic.
{ printf '%s<g' "$face"; repeat 5000000 a; seq 0 199999 | sed 's/.*/ a&="1"/' | tr -d '\n'
  printf '/>%s' "$foot"; } >attributes.svg
# Paths that never come to a 128th record: 10 MB of Z, 60 MB of " 1 1".
{ printf '%s<glyph unicode="A" d="M0 0' "$face"; repeat 10000000 Z; printf '"/>%s' "$foot"; } >closes.svg
{ printf '%s<glyph unicode="A" d="M1 1' "$face"; repeat 15000000 ' 1 1'; printf '"/>%s' "$foot"; } >pairs.svg
# 63 MB of line ends, and a text form of one line of 60 MB.
head -c 63000000 /dev/zero | tr '\0' '\n' >ends.jhf
{ printf '65 0 10 :'; repeat 10000000 ' M 1 1'; printf '\n'; } >long.txt

# Each: the file, the exit code and the message.
check() {
  local file=$1 code=$2 message=$3
  (ulimit -v 262144; timeout 60 "$program" --import="$file" OUT >out.txt 2>err.txt)
  local got=$?
  [ $got -eq 124 ] && fail "$file: still reading after 60 s"
  [ $got -eq "$code" ] || fail "$file: exit code $got, not $code: $(head -c 300 err.txt)"
  [ "$(cat err.txt)" = "$message" ] || fail "$file: said '$(head -c 300 err.txt)', not '$message'"
  rm -f OUT.SYM
}
check attributes.svg 1 "glymorph: attributes.svg:1: no glyph of a character in <font>"
check closes.svg 0 ""
check pairs.svg 0 ""
check ends.jhf 1 "glymorph: ends.jhf: no glyph from line 1 on"
check long.txt 1 "glymorph: long.txt:1: at most 127 records a symbol"

# Too little memory for the input: said so, nothing written.
(ulimit -v 100000; "$program" --import=pairs.svg OUT >out.txt 2>err.txt)
got=$?
[ $got -eq 1 ] || fail "with too little memory: exit code $got: $(head -c 300 err.txt)"
[ "$(cat err.txt)" = "glymorph: insufficient memory" ] || fail "with too little memory: said '$(cat err.txt)'"
[ ! -e OUT.SYM ] || fail "with too little memory a set was written"
ls | grep -q '^GLY' && fail "a temporary file stayed"
echo "hostile_inputs_test: each read in bounds, each told"
