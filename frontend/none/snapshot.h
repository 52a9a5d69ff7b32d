// Snapshots of the emulated display: NAME.txt always, NAME.png in graphics.
//
// NAME.txt, line 1: "mode M cursor R,C shape S beeps B" (M the BIOS mode in
// two hex digits, R and C the cursor row and column, S the cursor's start and
// end lines as four hex digits, or "hidden", B the beeps so far). Then one
// line per text row (25, or the rows of a graphics mode's BIOS grid), each 80
// characters of UTF-8 (code page 437 as Unicode, blanks as spaces, trailing
// blanks kept). Then the line "attributes" and one line per row of 160 hex
// digits, the attribute byte of each cell.
#pragma once

#include <string>

std::string SnapshotText();
// Writes DIR/NAME.txt (and DIR/NAME.png in a graphics mode). 1 when done.
int WriteSnapshot(const std::string& dir, const std::string& name, std::string& error);
