// The kitty graphics protocol form of a graphics screen: the picture as a
// palette PNG at the mode's own size (its exact colours), sent in base64
// chunks of at most 4096 bytes, which the terminal scales to the box of
// cells.
//
//   APC G a=T,f=100,i=ID,p=1,c=COLS,r=ROWS,C=1,q=2,m=1 ; DATA ST
//   APC G m=0,q=2 ; DATA ST              the further chunks, m=0 the last
//   APC G a=p,i=ID,p=1,c=..,r=..,C=1,q=2 ST   place it again
//   APC G a=d,d=i,i=ID,q=2 ST            delete the placements (d=I: and
//                                        the pixels)
//
// APC is ESC _, ST is ESC backslash. C=1 leaves the cursor where it is; q=2
// keeps the terminal from answering, since answers would arrive among the
// keys.
#include <algorithm>
#include <cstdio>

#include "frontend/png_writer.h"
#include "frontend/terminal/graphics.h"

namespace {

constexpr int kImageId = 4705;
constexpr size_t kChunk = 4096;

void Base64(const std::vector<uint8_t>& bytes, std::string& out) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  out.clear();
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned v = bytes[i] << 16 | bytes[i + 1] << 8 | bytes[i + 2];
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  if (i < bytes.size()) {
    unsigned v = bytes[i] << 16;
    if (i + 1 < bytes.size()) v |= bytes[i + 1] << 8;
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
}

std::string Placement(const CellBox& box) {
  char keys[96];
  std::snprintf(keys, sizeof keys, "i=%d,p=1,c=%d,r=%d,C=1,q=2", kImageId, box.cols, box.rows);
  return keys;
}

}  // namespace

int EncodeKitty(const Picture& picture, const CellBox& box, std::string& out, std::string& error) {
  out.clear();
  if (box.cols <= 0 || box.rows <= 0 || picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() !=
          static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height)) {
    error = "no room for the picture";
    return 0;
  }
  // A palette PNG of the adapter's colours, as many as the highest colour
  // number needs: a quarter of the RGB one's pixel bytes or less, and the
  // same picture once decoded.
  uint8_t highest = 0;
  for (uint8_t pixel : picture.pixels) highest = std::max(highest, pixel);
  // Colour numbers are 0..15; anything above is taken as the low four bits,
  // as the other forms take it.
  std::vector<uint8_t> masked;
  if (highest > 15) {
    masked = picture.pixels;
    highest = 0;
    for (uint8_t& pixel : masked) {
      pixel &= 15;
      highest = std::max(highest, pixel);
    }
  }
  const std::vector<uint8_t>& numbers = masked.empty() ? picture.pixels : masked;
  std::vector<uint8_t> palette(static_cast<size_t>(highest + 1) * 3);
  for (int c = 0; c <= highest; ++c) {
    palette[3 * c] = picture.palette[c].r;
    palette[3 * c + 1] = picture.palette[c].g;
    palette[3 * c + 2] = picture.palette[c].b;
  }
  std::vector<uint8_t> png;
  if (!EncodePalettePng(picture.width, picture.height, numbers, palette, png, error)) return 0;
  std::string data;
  Base64(png, data);
  out = CursorTo(box.top, box.left);
  out.reserve(out.size() + data.size() + data.size() / kChunk * 16 + 96);
  for (size_t at = 0; at < data.size(); at += kChunk) {
    bool more = at + kChunk < data.size();
    out += "\033_G";
    if (at == 0) out += "a=T,f=100," + Placement(box) + ",";
    out += more ? "m=1" : "m=0";
    if (at != 0) out += ",q=2";
    out += ';';
    out.append(data, at, kChunk);
    out += "\033\\";
  }
  return 1;
}

std::string KittyPlace(const CellBox& box) {
  return CursorTo(box.top, box.left) + "\033_Ga=p," + Placement(box) + "\033\\";
}

std::string KittyDelete(bool data) {
  char keys[64];
  std::snprintf(keys, sizeof keys, "\033_Ga=d,d=%c,i=%d,q=2\033\\", data ? 'I' : 'i', kImageId);
  return keys;
}
