#!/usr/bin/env bash
# The example program that links only the glyph and exchange libraries: it
# converts a .jhf font to an SVG font that the program reads back to the
# same set as the .jhf itself gives, refuses what it cannot read, and holds
# nothing of the program's own layers.
#
# Usage: jhf2svgfont_test.sh JHF2SVGFONT GLYMORPH FONT.jhf
set -u
example=$1 glymorph=$2 font=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "jhf2svgfont_test: $*" >&2; exit 1; }

"$example" "$font" "$work/font.svg" || fail "the conversion failed"
grep -q '<font ' "$work/font.svg" || fail "no <font> in what it wrote"
cd "$work" || exit 1
"$glymorph" --import=font.svg FROMSVG >/dev/null 2>&1 || fail "the program cannot read the SVG font"
"$glymorph" --import="$font" FROMJHF >/dev/null 2>&1 || fail "the program cannot read the .jhf"
"$glymorph" --export=txt FROMSVG svg.txt >/dev/null 2>&1 || fail "no text form of FROMSVG"
"$glymorph" --export=txt FROMJHF jhf.txt >/dev/null 2>&1 || fail "no text form of FROMJHF"
cmp -s svg.txt jhf.txt || { diff jhf.txt svg.txt | head -20; fail "the SVG font reads back to another set"; }

# What it cannot do is an error, not a crash or an empty file.
printf 'not a font\n' > bad.jhf
"$example" bad.jhf bad.svg 2>err.txt
[ $? -eq 1 ] || fail "a bad font did not end with exit code 1"
grep -q '^jhf2svgfont: bad.jhf:1: ' err.txt || fail "the error does not name the line: $(cat err.txt)"
[ ! -e bad.svg ] || fail "a bad font left an output"
"$example" --first=0 "$font" x.svg 2>/dev/null
[ $? -eq 2 ] || fail "a bad --first did not end with exit code 2"

# Nothing of the program's layers is linked in: no screen, no messages, no
# emulated PC, no set in memory.
if command -v nm >/dev/null 2>&1; then
  held=$(nm -C "$example" | grep -E ' (T|D|B) (ERRMSG|FATAL|PcReset|OPENSYM|GetKey|PutText|g_symbols)\b' || true)
  [ -z "$held" ] || fail "the example holds the program's own code: $held"
fi
echo "jhf2svgfont: converted, read back the same, refused what it cannot read"
