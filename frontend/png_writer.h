// PNG files of the emulated display, for snapshots and image protocols.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Encodes width x height RGB pixels (3 bytes each, row by row) as PNG.
// 1 when done, else 0 with `error` set.
int EncodePng(int width, int height, const std::vector<uint8_t>& rgb, std::vector<uint8_t>& png,
              std::string& error);
int WritePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                 std::string& error);
// The display's pixels in their colours (graphics modes). 0 in text modes.
int DisplayRgb(int& width, int& height, std::vector<uint8_t>& rgb);
