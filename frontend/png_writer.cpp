// PNG encoding through libpng, into memory so that the same bytes can go to
// a file or to a terminal's image protocol.
#include "frontend/png_writer.h"

#include <png.h>

#include <algorithm>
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

// Turns the emulated display into RGB bytes and RGB bytes into a PNG. DisplayRgb looks up each
// pixel's colour, EncodePng has libpng append its output to a vector through the write callback,
// and WritePngFile saves that vector. Since encoding finishes before the file is opened, an
// encoding failure neither creates nor truncates a file.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

}  // namespace

namespace {

// Runs `write` on a fresh libpng writer whose output goes to `out`.
template <typename Write>
int WithPngWriter(std::vector<uint8_t>& out, std::string& error, Write write) {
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
    write(png, info);
    png_write_end(png, nullptr);
  } catch (const PngFailure& failure) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    error = "libpng failed: " + failure.message;
    return 0;
  }
  png_destroy_write_struct(&png, &info);
  return 1;
}

int BitsFor(size_t colours) {
  if (colours <= 2) return 1;
  if (colours <= 4) return 2;
  if (colours <= 16) return 4;
  return 8;
}

// `width` numbers of `bits` each into bytes, the leftmost pixel in the
// high bits. `out` holds (width * bits + 7) / 8 bytes.
void PackRow(const uint8_t* in, int width, int bits, uint8_t* out) {
  const int per_byte = 8 / bits;
  const int whole = width / per_byte;
  for (int i = 0; i < whole; ++i) {
    const uint8_t* group = in + i * per_byte;
    unsigned byte = 0;
    for (int k = 0; k < per_byte; ++k) byte = byte << bits | group[k];
    out[i] = static_cast<uint8_t>(byte);
  }
  int rest = width - whole * per_byte;
  if (rest > 0) {
    unsigned byte = 0;
    for (int k = 0; k < per_byte; ++k)
      byte = byte << bits | (k < rest ? in[whole * per_byte + k] : 0);
    out[whole] = static_cast<uint8_t>(byte);
  }
}

}  // namespace

int EncodePng(int width, int height, const std::vector<uint8_t>& rgb, std::vector<uint8_t>& out,
              std::string& error) {
  if (width <= 0 || height <= 0 ||
      rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
    error = "bad image size";
    return 0;
  }
  return WithPngWriter(out, error, [&](png_structp png, png_infop info) {
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      png_write_row(png, rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 3);
    }
  });
}

int EncodePalettePng(int width, int height, const std::vector<uint8_t>& indexes,
                     const std::vector<uint8_t>& palette, std::vector<uint8_t>& out,
                     std::string& error) {
  if (width <= 0 || height <= 0 ||
      indexes.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    error = "bad image size";
    return 0;
  }
  size_t colours = palette.size() / 3;
  if (colours == 0 || colours > 256 || palette.size() % 3 != 0) {
    error = "bad palette";
    return 0;
  }
  // One pass that the compiler can widen, rather than a test per pixel.
  uint8_t highest = 0;
  for (uint8_t index : indexes) highest = std::max(highest, index);
  if (highest >= colours) {
    error = "a colour number outside the palette";
    return 0;
  }
  png_color entries[256];
  for (size_t c = 0; c < colours; ++c) {
    entries[c] = png_color{palette[3 * c], palette[3 * c + 1], palette[3 * c + 2]};
  }
  const int bits = BitsFor(colours);
  const int per_byte = 8 / bits;
  const size_t row_bytes = (static_cast<size_t>(width) + per_byte - 1) / per_byte;
  return WithPngWriter(out, error, [&](png_structp png, png_infop info) {
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bits,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, entries, static_cast<int>(colours));
    // Filters gain nothing on colour numbers, and the fastest level still
    // packs the long runs of a drawing well.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    std::vector<uint8_t> row(row_bytes);
    for (int y = 0; y < height; ++y) {
      const uint8_t* in = indexes.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
      if (bits == 8) {
        png_write_row(png, in);
        continue;
      }
      PackRow(in, width, bits, row.data());
      png_write_row(png, row.data());
    }
  });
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
  // The palette is read once, not per pixel. A pixel is one byte, so it cannot index past the 256
  // entries.
  for (int c = 0; c < 256; ++c) colours[c] = DisplayColour(static_cast<uint8_t>(c));
  rgb.resize(pixels.size() * 3);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const Rgb& c = colours[pixels[i]];
    // Pixel 2 fills bytes 6, 7 and 8.
    rgb[i * 3] = c.r;
    rgb[i * 3 + 1] = c.g;
    rgb[i * 3 + 2] = c.b;
  }
  // A pixel count that does not fit the size gives 0, as a text mode does, so a caller never gets
  // a 1 with a buffer that EncodePng would refuse for its length.
  return pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height) ? 1 : 0;
}
