#!/usr/bin/env python3
"""The pen lifts and pen-up travel that the ordering of plotter tools gives
Debian's Hershey fonts (hershey-fonts-data), for the comparison with the
optimizer and the pen planner in docs/plotting.md.

Each font is imported as the sets of 96 lines that docs/make-figures.sh
makes (--first=1, 97, 193 while the file has them) and written in the text
form (--export=txt). Each symbol's strokes are then ordered greedily, as
plotter tools do: the pen starts at the symbol's origin and goes on to the
stroke whose nearer end is nearest, drawing it backwards when that end is
its last point (ties: the first stroke in the set's order, forwards before
backwards). A stroke that starts where the pen stands needs no lift, except
the first, which lowers the pen (the definition of a lift of --stats).
Travel is in grid units, from the origin.

Usage: docs/make-greedy-figures.py [PATH_TO_GLYMORPH]   (default build/glymorph)
"""
import glob
import math
import os
import re
import subprocess
import sys
import tempfile

FONTS = "/usr/share/hershey-fonts"
HEADER = re.compile(r"^('.'|\d+) -?\d+ -?\d+ :(.*)$")


def symbols(text):
    """The records of each symbol of a set's text form, as (op, x, y)."""
    result = []
    for line in text.splitlines():
        match = HEADER.match(line)
        if match:
            result.append([])
            words = match.group(2).split()
        else:
            words = line.split()
        for k in range(0, len(words), 3):
            result[-1].append((words[k], int(words[k + 1]), int(words[k + 2])))
    return result


def strokes(records):
    """The drawn strokes as lists of points, the pen starting at (0, 0)."""
    found, point, stroke = [], (0, 0), None
    for op, x, y in records:
        if op == "M":
            stroke = None
        else:
            if stroke is None:
                stroke = [point]
                found.append(stroke)
            stroke.append((x, y))
        point = (x, y)
    return found


def greedy(stroke_list):
    """Lifts and pen-up travel of the greedy order."""
    left, pen, lifts, travel = list(stroke_list), (0, 0), 0, 0.0
    first = True
    while left:
        best = None
        for k, stroke in enumerate(left):
            for backwards in (False, True):
                d = math.dist(pen, stroke[-1] if backwards else stroke[0])
                if best is None or d < best[0]:
                    best = (d, k, backwards)
        d, k, backwards = best
        stroke = left.pop(k)
        if backwards:
            stroke = stroke[::-1]
        if first or d > 0:
            lifts += 1
        first = False
        travel += d
        pen = stroke[-1]
    return lifts, travel


def main():
    prog = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else "build/glymorph")
    files = sorted(glob.glob(FONTS + "/*.jhf"))
    if not files:
        sys.exit(f"make-greedy-figures: no fonts in {FONTS} (Debian: hershey-fonts-data)")
    lifts, travel = 0, 0.0
    with tempfile.TemporaryDirectory() as work:
        for name in files:
            with open(name, "rb") as font:
                lines = sum(1 for _ in font)
            for first in range(1, lines + 1, 96):
                subprocess.run([prog, f"--import={name}", f"--first={first}", "IN"], cwd=work,
                               check=True, stdout=subprocess.DEVNULL)
                text = subprocess.run([prog, "--export=txt", "IN", "-"], cwd=work, check=True,
                                      capture_output=True, text=True).stdout
                for records in symbols(text):
                    l, t = greedy(strokes(records))
                    lifts, travel = lifts + l, travel + t
    print(f"greedy nearest-end ordering with reversal: {lifts} lifts, pen-up travel {travel:.0f}")


if __name__ == "__main__":
    main()
