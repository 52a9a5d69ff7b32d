// PNG encoding through libpng, into memory so that the same bytes can go to
// a file or to a terminal's image protocol.
#include "frontend/png_writer.h"

#include <png.h>

#include <cstdio>
#include <string>

#include "pc/host.h"

namespace {

// libpng's errors come out of its calls as this exception, thrown by its
// error callback and caught around them; libpng is built with unwind
// tables, and nothing it holds needs more than the destroy below.
struct PngFailure {
  std::string message;
};

[[noreturn]] void ThrowPngError(png_structp, png_const_charp message) {
  throw PngFailure{message ? message : "libpng failed"};
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

}  // namespace

int EncodePng(int width, int height, const std::vector<uint8_t>& rgb, std::vector<uint8_t>& out,
              std::string& error) {
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
    error = "bad image size";
    return 0;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowPngError, nullptr);
  if (!png) {
    error = "libpng could not start";
    return 0;
  }
  png_infop info = nullptr;
  try {
    info = png_create_info_struct(png);
    if (!info) throw PngFailure{"libpng failed"};
    out.clear();
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      png_write_row(png, rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3);
    }
    png_write_end(png, nullptr);
  } catch (const PngFailure& failure) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    error = "libpng failed: " + failure.message;
    return 0;
  }
  png_destroy_write_struct(&png, &info);
  return 1;
}

int WritePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                 std::string& error) {
  std::vector<uint8_t> png;
  if (!EncodePng(width, height, rgb, png, error)) return 0;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot create " + path;
    return 0;
  }
  bool ok = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  ok = std::fclose(file) == 0 && ok;
  if (!ok) error = "cannot write " + path;
  return ok ? 1 : 0;
}

int DisplayRgb(int& width, int& height, std::vector<uint8_t>& rgb) {
  DisplayView view = GetDisplayView();
  if (view.kind != DisplayKind::Graphics) return 0;
  width = view.width;
  height = view.height;
  std::vector<uint8_t> pixels;
  DisplayPixels(pixels);
  Rgb colours[256];
  for (int c = 0; c < 256; ++c) colours[c] = DisplayColour(static_cast<uint8_t>(c));
  rgb.resize(pixels.size() * 3);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const Rgb& c = colours[pixels[i]];
    rgb[i * 3] = c.r;
    rgb[i * 3 + 1] = c.g;
    rgb[i * 3 + 2] = c.b;
  }
  return pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height) ? 1 : 0;
}
