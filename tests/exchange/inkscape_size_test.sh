#!/usr/bin/env bash
# Our SVG fonts at Inkscape's size: its Hershey Text extension (hershey.py,
# Debian's inkscape) sets "HELLO" in our export of futural and in its own
# HersheySans1.svg at the same font size, and the two drawings are as tall
# within 1 %. Skips (77) without the extension or its Python modules.
#
# Usage: inkscape_size_test.sh GLYMORPH
set -u
program=$1
extensions=/usr/share/inkscape/extensions
futural=/usr/share/hershey-fonts/futural.jhf
python=/usr/bin/python3
[ -x "$python" ] || python=python3
skip() { echo "inkscape_size_test: $* (scripts/install-deps test)" >&2; exit 77; }
fail() { echo "inkscape_size_test: $*" >&2; exit 1; }
[ -f "$extensions/hershey.py" ] || skip "Debian's inkscape is not installed"
[ -f "$futural" ] || skip "Debian's hershey-fonts-data is not installed"
"$python" -c 'import lxml, cssselect' 2>/dev/null ||
  skip "hershey.py needs Debian's python3-lxml and python3-cssselect"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

"$program" --import="$futural" FUTURAL || fail "the import failed"
"$program" --export=svgfont FUTURAL futural.svg || fail "the export failed"
grep -q 'units-per-em="1000"' futural.svg || fail "the export is not at units-per-em 1000"
cat >in.svg <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="200mm" height="100mm" viewBox="0 0 200 100"><text x="10" y="50" style="font-size:20px">HELLO</text></svg>
SVG
# The height of what hershey.py drew: every path's points through its own
# transform (scale or matrix) of the font's units.
height_of() {
  (cd "$extensions" && "$python" hershey.py --fontface=other --otherfont="$1" "$work/in.svg") \
    >"$work/out.svg" || fail "hershey.py failed on $1"
  "$python" - "$work/out.svg" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
low, high, paths = None, None, 0
for d, transform in re.findall(r'<path d="([^"]*)"[^>]*transform="([^"]*)"', text):
    numbers = [float(v) for v in re.findall(r'-?[\d.]+(?:e-?\d+)?', transform)]
    scale_y = -numbers[0] if transform.startswith('scale') and len(numbers) == 1 else (
        numbers[1] if transform.startswith('scale') else numbers[3])
    offset_y = 0 if transform.startswith('scale') else numbers[5]
    values = [float(v) for v in re.findall(r'-?[\d.]+(?:e-?\d+)?', d)]
    for y in values[1::2]:
        y = y * scale_y + offset_y
        low = y if low is None else min(low, y)
        high = y if high is None else max(high, y)
    paths += 1
if paths != 5:
    sys.exit("drew %d glyphs, not the 5 of HELLO" % paths)
print("%.6f" % (high - low))
PY
}
ours=$(height_of "$work/futural.svg") || exit 1
theirs=$(height_of "$extensions/svg_fonts/HersheySans1.svg") || exit 1
"$python" -c "
import sys
ours, theirs = $ours, $theirs
ratio = ours / theirs
print('HELLO: ours %.4f, Inkscape\'s %.4f, ratio %.4f' % (ours, theirs, ratio))
sys.exit(0 if abs(ratio - 1) <= 0.01 else 1)" || fail "the heights differ by more than 1 %"
