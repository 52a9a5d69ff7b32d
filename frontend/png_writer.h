// PNG files of the emulated display, for snapshots and image protocols.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Encodes width x height RGB pixels (3 bytes each, row by row) as PNG.
// 1 when done, else 0 with `error` set.
int EncodePng(int width, int height, const std::vector<uint8_t>& rgb, std::vector<uint8_t>& png,
              std::string& error);
// Encodes width x height colour numbers (one byte each, row by row) as a
// palette PNG: `palette` holds 3 bytes (RGB) a colour, 1 to 256 colours,
// and every number must name one of them. A pixel takes the fewest bits
// that number the palette (1, 2, 4 or 8); rows are unfiltered and zlib
// runs at its fastest level: for frames sent as the screen changes, where
// time counts more than a few bytes. 1 when done, else 0 with `error` set.
int EncodePalettePng(int width, int height, const std::vector<uint8_t>& indexes,
                     const std::vector<uint8_t>& palette, std::vector<uint8_t>& png,
                     std::string& error);
int WritePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                 std::string& error);
// The display's pixels in their colours (graphics modes). 0 in text modes.
int DisplayRgb(int& width, int& height, std::vector<uint8_t>& rgb);
