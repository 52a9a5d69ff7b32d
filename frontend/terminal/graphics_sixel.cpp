// The sixel form of a graphics screen: the colour numbers rescaled to the
// picture's pixel size on the terminal and encoded by libsixel against a
// fixed palette of the adapter's 16 colours, so that no colour is
// quantized, blended or dithered.
#include <sixel.h>

#include "frontend/terminal/graphics.h"

namespace {

int AppendSixel(char* data, int size, void* priv) {
  static_cast<std::string*>(priv)->append(data, static_cast<size_t>(size));
  return 0;
}

}  // namespace

int EncodeSixel(const Picture& picture, const CellBox& box, std::string& out, std::string& error) {
  out.clear();
  int width = 0;
  int height = 0;
  PicturePixels(box, width, height);
  if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) {
    error = "no room for the picture";
    return 0;
  }
  std::vector<uint8_t> pixels;
  ScalePixels(picture, width, height, pixels);
  unsigned char palette[16 * 3];
  for (int c = 0; c < 16; ++c) {
    palette[3 * c] = picture.palette[c].r;
    palette[3 * c + 1] = picture.palette[c].g;
    palette[3 * c + 2] = picture.palette[c].b;
  }
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_dither_new(&dither, 16, nullptr))) {
    error = "libsixel could not start";
    return 0;
  }
  sixel_dither_set_palette(dither, palette);
  // The pixels are palette indexes already: nothing to quantize.
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  sixel_dither_set_diffusion_type(dither, SIXEL_DIFFUSE_NONE);
  sixel_output_t* output = nullptr;
  std::string image;
  if (SIXEL_FAILED(sixel_output_new(&output, AppendSixel, &image, nullptr))) {
    sixel_dither_unref(dither);
    error = "libsixel could not start";
    return 0;
  }
  SIXELSTATUS status = sixel_encode(pixels.data(), width, height, 8, dither, output);
  sixel_output_unref(output);
  sixel_dither_unref(dither);
  if (SIXEL_FAILED(status)) {
    error = "libsixel could not encode the picture";
    return 0;
  }
  out = CursorTo(box.top, box.left) + image;
  return 1;
}
