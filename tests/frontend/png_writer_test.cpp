// The PNG writer: what it writes decodes to the pixels given, and a picture
// libpng refuses is an error with libpng's reason, not the end of the
// process.
#include "frontend/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

namespace {

// A PNG read back as RGB with libpng; false when it does not read.
bool DecodeRgb(const std::vector<uint8_t>& png, int& width, int& height,
               std::vector<uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return false;
  image.format = PNG_FORMAT_RGB;
  rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return true;
}

TEST(PngWriter, WritesThePixelsGiven) {
  const int width = 3, height = 2;
  std::vector<uint8_t> rgb;
  for (int k = 0; k < width * height * 3; ++k) rgb.push_back(static_cast<uint8_t>(k * 13));
  std::vector<uint8_t> png;
  std::string error;
  ASSERT_EQ(EncodePng(width, height, rgb, png, error), 1) << error;
  int decoded_width = 0, decoded_height = 0;
  std::vector<uint8_t> decoded;
  ASSERT_TRUE(DecodeRgb(png, decoded_width, decoded_height, decoded));
  EXPECT_EQ(decoded_width, width);
  EXPECT_EQ(decoded_height, height);
  EXPECT_EQ(decoded, rgb);
}

TEST(PngWriter, APictureLibpngRefusesIsAnError) {
  // Wider than libpng's own limit on a width (1,000,000 pixels).
  const int width = 1000001;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3, 0);
  std::vector<uint8_t> png;
  std::string error;
  EXPECT_EQ(EncodePng(width, 1, rgb, png, error), 0);
  EXPECT_EQ(error.rfind("libpng failed: ", 0), 0u) << error;
}

TEST(PngWriter, ASizeThatDoesNotMatchThePixelsIsRefused) {
  std::vector<uint8_t> png;
  std::string error;
  EXPECT_EQ(EncodePng(2, 2, std::vector<uint8_t>(11), png, error), 0);
  EXPECT_EQ(error, "bad image size");
}

// A palette PNG of any number of colours decodes to each pixel's colour,
// in the fewest bits a pixel that number the palette, whatever the width
// leaves over in the last byte of a row.
TEST(PngWriter, APalettePngDecodesToThePalettesColours) {
  struct Case {
    int width, height, colours, bits;
  } cases[] = {
      {1, 1, 1, 1},   {9, 3, 2, 1},    {17, 2, 3, 2}, {6, 4, 4, 2},     {5, 5, 5, 4},
      {13, 7, 16, 4}, {640, 4, 16, 4}, {3, 3, 17, 8}, {300, 2, 256, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", " +
                 std::to_string(c.colours) + " colours");
    std::vector<uint8_t> palette;
    for (int k = 0; k < c.colours; ++k) {
      palette.push_back(static_cast<uint8_t>(k * 71));
      palette.push_back(static_cast<uint8_t>(255 - k));
      palette.push_back(static_cast<uint8_t>(k * k));
    }
    std::vector<uint8_t> numbers;
    for (int k = 0; k < c.width * c.height; ++k) {
      numbers.push_back(static_cast<uint8_t>((k * 5 + k / 3) % c.colours));
    }
    std::vector<uint8_t> png;
    std::string error;
    ASSERT_EQ(EncodePalettePng(c.width, c.height, numbers, palette, png, error), 1) << error;
    ASSERT_GE(png.size(), 33u);
    EXPECT_EQ(png[24], c.bits) << "bit depth";
    EXPECT_EQ(png[25], 3) << "a palette image";
    int width = 0, height = 0;
    std::vector<uint8_t> decoded;
    ASSERT_TRUE(DecodeRgb(png, width, height, decoded));
    ASSERT_EQ(width, c.width);
    ASSERT_EQ(height, c.height);
    for (size_t i = 0; i < numbers.size(); ++i) {
      for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(decoded[3 * i + k], palette[3 * numbers[i] + k]) << "pixel " << i;
      }
    }
  }
}

TEST(PngWriter, APalettePngRefusesWhatItCannotWrite) {
  struct Case {
    const char* what;
    int width, height;
    size_t pixels;
    size_t palette_bytes;
    uint8_t number;  // every pixel's
    const char* error;
  } cases[] = {
      {"a number past the palette", 2, 2, 4, 12, 4, "a colour number outside the palette"},
      {"no palette", 2, 2, 4, 0, 0, "bad palette"},
      {"a palette of 257", 2, 2, 4, 257 * 3, 0, "bad palette"},
      {"a palette of part of a colour", 2, 2, 4, 7, 0, "bad palette"},
      {"too few pixels", 2, 2, 3, 6, 0, "bad image size"},
      {"no width", 0, 2, 0, 6, 0, "bad image size"},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> png;
    std::string error;
    EXPECT_EQ(EncodePalettePng(c.width, c.height, std::vector<uint8_t>(c.pixels, c.number),
                               std::vector<uint8_t>(c.palette_bytes, 9), png, error),
              0)
        << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

}  // namespace
