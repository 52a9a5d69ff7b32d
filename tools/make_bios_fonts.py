#!/usr/bin/env python3
"""Writes pc/bios_fonts.cpp: the 8x8, 8x14 and 8x16 BIOS fonts in code page
437 order, taken from the VGA console fonts of Debian's console-setup-linux
package (Uni2-VGA8, Uni2-VGA14, Uni2-VGA16: public domain console fonts; the
16-line one derives from u_vga16.bdf, MIT-style licence, (c) 2000, 2001 Dmitry
Bolkhovityanov). Glyphs that a font lacks are drawn below or taken from the
14-line font, padded; the box-drawing glyphs 179..218, which those fonts fold
into single lines, are all drawn here (box()).

Usage: make_bios_fonts.py [CONSOLEFONTS_DIR] > pc/bios_fonts.cpp
"""
import gzip
import struct
import sys

FONT_DIR = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/consolefonts"

LOW = "\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
CP437 = [ord(c) for c in LOW] + list(range(32, 127)) + [0x2302] + [
    ord(c) for c in bytes(range(128, 256)).decode("cp437")]
# Other code points that fonts use for the same glyph.
ALTERNATES = {0x25BA: [0x25B6], 0x25C4: [0x25C0], 0x2302: [0x2303]}

# Glyphs drawn here, 8 lines each ('#' = pixel), scaled to the font's height.
DRAWN = {
    16: ["#.......", "###.....", "#####...", "#######.", "#####...", "###.....", "#.......", "........"],
    17: [".......#", ".....###", "...#####", ".#######", "...#####", ".....###", ".......#", "........"],
    158: ["###.....", "#..#....", "#..#.#..", "###.###.", "#....#..", "#....#.#", "#.....#.", "........"],
    169: ["........", "........", "#######.", "#.......", "#.......", "........", "........", "........"],
    236: ["........", "........", ".##.##..", "#..#..#.", "#..#..#.", ".##.##..", "........", "........"],
    239: ["........", ".####...", "##..##..", "##..##..", "##..##..", "##..##..", "##..##..", "........"],
    30: ["........", "...#....", "..###...", ".#####..", "#######.", "........", "........", "........"],
    31: ["........", "#######.", ".#####..", "..###...", "...#....", "........", "........", "........"],
    240: ["........", "#######.", "........", "#######.", "........", "#######.", "........", "........"],
    252: ["#.##....", ".#..#...", ".#..#...", ".#..#...", "........", "........", "........", "........"],
}


def load_psf(path):
    data = gzip.open(path).read()
    unicode_map = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        glyphs = [data[4 + i * height:4 + (i + 1) * height] for i in range(count)]
        pos = 4 + count * height
        glyph = 0
        while mode & 2 and glyph < count and pos + 1 < len(data):
            value = struct.unpack("<H", data[pos:pos + 2])[0]
            pos += 2
            if value == 0xFFFF:
                glyph += 1
            elif value != 0xFFFE:
                unicode_map.setdefault(value, glyph)
        return height, glyphs, unicode_map
    raise SystemExit(f"{path}: not a PSF1 font")


def drawn(code, height):
    rows = DRAWN[code]
    lines = []
    for i in range(height):
        src = rows[min(7, i * 8 // height)]
        lines.append(sum(0x80 >> b for b, ch in enumerate(src) if ch == "#"))
    return bytes(lines)


# The box-drawing characters 179..218 by their arms: up, down, left, right,
# each 0 (none), 1 (single line) or 2 (double line).
BOX_ARMS = {
    179: (1, 1, 0, 0), 180: (1, 1, 1, 0), 181: (1, 1, 2, 0), 182: (2, 2, 1, 0),
    183: (0, 2, 1, 0), 184: (0, 1, 2, 0), 185: (2, 2, 2, 0), 186: (2, 2, 0, 0),
    187: (0, 2, 2, 0), 188: (2, 0, 2, 0), 189: (2, 0, 1, 0), 190: (1, 0, 2, 0),
    191: (0, 1, 1, 0), 192: (1, 0, 0, 1), 193: (1, 0, 1, 1), 194: (0, 1, 1, 1),
    195: (1, 1, 0, 1), 196: (0, 0, 1, 1), 197: (1, 1, 1, 1), 198: (1, 1, 0, 2),
    199: (2, 2, 0, 1), 200: (2, 0, 0, 2), 201: (0, 2, 0, 2), 202: (2, 0, 2, 2),
    203: (0, 2, 2, 2), 204: (2, 2, 0, 2), 205: (0, 0, 2, 2), 206: (2, 2, 2, 2),
    207: (1, 0, 2, 2), 208: (2, 0, 1, 1), 209: (0, 1, 2, 2), 210: (0, 2, 1, 1),
    211: (2, 0, 0, 1), 212: (1, 0, 0, 2), 213: (0, 1, 0, 2), 214: (0, 2, 0, 1),
    215: (2, 2, 1, 1), 216: (1, 1, 2, 2), 217: (1, 0, 1, 0), 218: (0, 1, 0, 1),
}


def box(code, height, row):
    """The box-drawing glyph `code` as the IBM fonts draw it: a single line
    2 columns wide (3-4) or 1 row high (`row`, where the console font has its
    single line); a double line as columns 2-3 and 5-6, or rows row - 2 and
    row; where double lines meet, the outer line turns the corner and the
    inner one stops at it."""
    up, down, left, right = BOX_ARMS[code]
    grid = [[0] * 8 for _ in range(height)]

    def across(r, c0, c1):
        for c in range(c0, c1 + 1):
            grid[r][c] = 1

    def along(cols, r0, r1):
        for r in range(r0, r1 + 1):
            for c in cols:
                grid[r][c] = 1

    last = height - 1
    a, b = row - 2, row
    single, inner_left, inner_right = (3, 4), (2, 3), (5, 6)
    vertical, horizontal = max(up, down), max(left, right)
    if vertical <= 1 and horizontal <= 1:
        if vertical:
            along(single, 0 if up else row, last if down else row)
        if horizontal:
            c0 = 0 if left else (3 if vertical else 0)
            c1 = 7 if right else (4 if vertical else 7)
            across(row, c0, c1)
    elif vertical <= 1:  # double across, single or no line down
        if vertical:
            along(single, 0 if up else a, last if down else b)
        for r in (a, b):
            c0 = 0 if left else 3
            c1 = 7 if right else 4
            if not vertical:
                c0, c1 = 0, 7
            across(r, c0, c1)
    elif horizontal <= 1:  # double down, single or no line across
        for cols in (inner_left, inner_right):
            along(cols, 0 if up else row, last if down else row)
        if horizontal:
            through = up and down
            c0 = 0 if left else (5 if through else 2)
            c1 = 7 if right else (3 if through else 6)
            across(row, c0, c1)
    else:  # double both ways
        for r, open_side in ((a, up), (b, down)):
            if open_side:
                if left:
                    across(r, 0, 3)
                if right:
                    across(r, 5, 7)
            else:
                across(r, 0 if left else 2, 7 if right else 6)
        if up:
            along(inner_left, 0, a if left else b)
            along(inner_right, 0, a if right else b)
        if down:
            along(inner_left, b if left else a, last)
            along(inner_right, b if right else a, last)
    return bytes(sum(0x80 >> c for c in range(8) if line[c]) for line in grid)


def single_row(table):
    """The row of the console font's single horizontal line (code 196)."""
    rows = [r for r, bits in enumerate(table[196]) if bits == 0xFF]
    if len(rows) != 1:
        raise SystemExit("code 196 is not one full row")
    return rows[0]


def pad(glyph, height, code):
    # Box drawing and block glyphs run on to the cell's edges; others get blank lines.
    extra = height - len(glyph)
    top, bottom = extra // 2, extra - extra // 2
    if 176 <= code <= 223:
        return bytes([glyph[0]] * top) + glyph + bytes([glyph[-1]] * bottom)
    return bytes(top) + glyph + bytes(bottom)


def build(height, fallback=None):
    _, glyphs, umap = load_psf(f"{FONT_DIR}/Uni2-VGA{height}.psf.gz")
    table = []
    for code, u in enumerate(CP437):
        index = umap.get(u)
        for alt in ALTERNATES.get(u, []):
            if index is None:
                index = umap.get(alt)
        if code == 0:
            table.append(bytes(height))
        elif index is not None:
            table.append(glyphs[index])
        elif fallback is not None:
            table.append(pad(fallback[code], height, code))
        elif code in DRAWN:
            table.append(drawn(code, height))
        else:
            raise SystemExit(f"height {height}: no glyph for code {code}")
    # The console fonts fold double lines into single ones: the box-drawing
    # glyphs are drawn, at the single line's place. The single-line ones
    # come out as the font has them, which checks the drawing.
    row = single_row(table)
    for code in BOX_ARMS:
        glyph = box(code, height, row)
        if max(BOX_ARMS[code]) == 1 and glyph != table[code]:
            raise SystemExit(f"height {height}: code {code} drawn unlike the font's")
        table[code] = glyph
    return table


def emit(name, table, height):
    print(f"const uint8_t {name}[256 * {height}] = {{")
    for code, glyph in enumerate(table):
        print("    " + ", ".join(f"0x{b:02X}" for b in glyph) + f",  // {code}")
    print("};")


# The triangles 16, 17, 30 and 31: the console fonts give them the arrows'
# glyphs (26, 27, 24, 25), so they are drawn.
TRIANGLES = (16, 17, 30, 31)


def decimate(glyph14):
    """An 8-line glyph from a 14-line one: the rows that keep the capital
    height (14-line rows 2..11 to 8-line rows 0..6) and a descender."""
    return bytes(glyph14[r] for r in (2, 3, 5, 6, 8, 10, 11, 13))


font8 = build(8)
font14 = build(14)
font16 = build(16, fallback=font14)
for table, height in ((font8, 8), (font14, 14), (font16, 16)):
    for code in TRIANGLES:
        table[code] = drawn(code, height)
# The 8-line console font has the Greek letters 224..239 in other glyphs'
# places (224 is ß, 226 a box line, 227 three bars): they come from the
# 14-line font.
for code in range(224, 240):
    font8[code] = decimate(font14[code])
# The 14-line font has no pilcrow: the 16-line one's, without its first and
# last line.
if not any(font14[20]):
    font14[20] = font16[20][1:15]
print("// Generated by tools/make_bios_fonts.py from Debian's console-setup VGA fonts")
print("// (public domain console fonts; 16 lines from u_vga16, MIT-style licence,")
print("// (c) 2000, 2001 Dmitry Bolkhovityanov), the box-drawing glyphs drawn by the")
print("// tool. Do not edit; run the tool again.")
print('#include "pc/host.h"')
print()
print("namespace {")
emit("kFont8", font8, 8)
emit("kFont14", font14, 14)
emit("kFont16", font16, 16)
print("}  // namespace")
print()
print("const uint8_t* BiosFont(int height) {")
print("  switch (height) {")
print("    case 8: return kFont8;")
print("    case 14: return kFont14;")
print("    case 16: return kFont16;")
print("    default: return nullptr;")
print("  }")
print("}")
