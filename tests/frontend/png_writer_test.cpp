// The PNG writer: what it writes decodes to the pixels given, and a picture
// libpng refuses is an error with libpng's reason, not the end of the
// process.
#include "frontend/png_writer.h"

#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

namespace {

TEST(PngWriter, WritesThePixelsGiven) {
  const int width = 3, height = 2;
  std::vector<uint8_t> rgb;
  for (int k = 0; k < width * height * 3; ++k) rgb.push_back(static_cast<uint8_t>(k * 13));
  std::vector<uint8_t> png;
  std::string error;
  ASSERT_EQ(EncodePng(width, height, rgb, png, error), 1) << error;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_NE(png_image_begin_read_from_memory(&image, png.data(), png.size()), 0);
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> decoded(PNG_IMAGE_SIZE(image));
  ASSERT_NE(png_image_finish_read(&image, nullptr, decoded.data(), 0, nullptr), 0);
  EXPECT_EQ(image.width, static_cast<png_uint_32>(width));
  EXPECT_EQ(image.height, static_cast<png_uint_32>(height));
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

}  // namespace
