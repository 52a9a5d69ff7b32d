// The symbol form of a graphics screen: libchafa's symbol canvas picks a
// block character for each cell of the box. The picture is first rescaled
// to 2 x 4 dots a cell, so that a line one pixel wide becomes a quarter of
// a cell and shows as whole block parts rather than as broken slivers; the
// dots are then repeated to 8 x 8 pixels a cell, the size of chafa's own
// symbol cells, so that chafa resamples nothing. Each cell's two colours are
// then put back to the adapter's colours that the cell holds (its
// commonest, and the commonest other), since chafa's own are averages.
#include <chafa.h>

#include "frontend/terminal/graphics.h"

namespace {

constexpr int kCell = 8;  // chafa's symbol cells
constexpr int kDotsAcross = 2;
constexpr int kDotsDown = 4;

struct Chafa {
  ChafaSymbolMap* symbols = nullptr;
  ChafaTermInfo* term = nullptr;  // every sequence: the canvas mode picks the colour ones
  ChafaCanvas* canvas = nullptr;  // kept while the geometry and colours stay
  int cols = 0;
  int rows = 0;
  int colours = 0;
};

Chafa& Parts() {
  static Chafa parts = [] {
    Chafa made;
    made.symbols = chafa_symbol_map_new();
    // Blocks only: thin line glyphs make lines look dashed.
    chafa_symbol_map_add_by_tags(
        made.symbols,
        static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
    // Two columns wide or inverted glyphs break the grid on some terminals.
    chafa_symbol_map_remove_by_tags(
        made.symbols,
        static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_WIDE | CHAFA_SYMBOL_TAG_INVERTED |
                                     CHAFA_SYMBOL_TAG_BAD));
    made.term = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
    return made;
  }();
  return parts;
}

ChafaCanvasMode ModeFor(int colours) {
  if (colours > 256) return CHAFA_CANVAS_MODE_TRUECOLOR;
  // Colours 16 and up are the same on every 256-colour terminal.
  if (colours == 256) return CHAFA_CANVAS_MODE_INDEXED_240;
  return CHAFA_CANVAS_MODE_INDEXED_16;
}

ChafaCanvas* CanvasFor(int cols, int rows, int colours) {
  Chafa& parts = Parts();
  if (parts.canvas && parts.cols == cols && parts.rows == rows && parts.colours == colours) {
    return parts.canvas;
  }
  if (parts.canvas) chafa_canvas_unref(parts.canvas);
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, cols, rows);
  chafa_canvas_config_set_canvas_mode(config, ModeFor(colours));
  chafa_canvas_config_set_symbol_map(config, parts.symbols);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  parts.canvas = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  parts.cols = cols;
  parts.rows = rows;
  parts.colours = colours;
  return parts.canvas;
}

gint Packed(const Rgb& c) {
  return static_cast<gint>(c.r << 16 | c.g << 8 | c.b);
}

long Distance(gint packed, const Rgb& c) {
  long dr = ((packed >> 16) & 0xFF) - c.r;
  long dg = ((packed >> 8) & 0xFF) - c.g;
  long db = (packed & 0xFF) - c.b;
  return dr * dr + dg * dg + db * db;
}

// The commonest colour of a cell, and the commonest other one (the same
// when the cell has one colour).
void CellColours(const Picture& dots, int col, int row, uint8_t& ground, uint8_t& ink) {
  int counts[16] = {};
  const uint8_t* cell =
      dots.pixels.data() + static_cast<size_t>(row) * kDotsDown * dots.width + col * kDotsAcross;
  for (int y = 0; y < kDotsDown; ++y) {
    const uint8_t* line = cell + static_cast<size_t>(y) * dots.width;
    for (int x = 0; x < kDotsAcross; ++x) ++counts[line[x] & 15];
  }
  ground = 0;
  for (int c = 1; c < 16; ++c) {
    if (counts[c] > counts[ground]) ground = static_cast<uint8_t>(c);
  }
  ink = ground;
  int best = 0;
  for (int c = 0; c < 16; ++c) {
    if (c != ground && counts[c] > best) {
      best = counts[c];
      ink = static_cast<uint8_t>(c);
    }
  }
}

}  // namespace

int EncodeSymbols(const Picture& picture, const CellBox& box, int colours, std::string& out,
                  std::string& error) {
  out.clear();
  if (box.cols <= 0 || box.rows <= 0 || picture.width <= 0 || picture.height <= 0) {
    error = "no room for the picture";
    return 0;
  }
  Picture dots;
  dots.width = box.cols * kDotsAcross;
  dots.height = box.rows * kDotsDown;
  ScalePixels(picture, dots.width, dots.height, dots.pixels);
  int width = box.cols * kCell;
  int height = box.rows * kCell;
  std::vector<uint8_t> pixels;
  ScalePixels(dots, width, height, pixels);
  std::vector<uint8_t> rgb(pixels.size() * 3);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const Rgb& c = picture.palette[pixels[i]];
    rgb[3 * i] = c.r;
    rgb[3 * i + 1] = c.g;
    rgb[3 * i + 2] = c.b;
  }
  ChafaCanvas* canvas = CanvasFor(box.cols, box.rows, colours);
  if (!canvas) {
    error = "libchafa could not make a canvas";
    return 0;
  }
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb.data(), width, height, width * 3);
  for (int row = 0; row < box.rows; ++row) {
    for (int col = 0; col < box.cols; ++col) {
      uint8_t ground = 0;
      uint8_t ink = 0;
      CellColours(dots, col, row, ground, ink);
      const Rgb& g = picture.palette[ground];
      const Rgb& k = picture.palette[ink];
      if (ground == ink) {
        chafa_canvas_set_char_at(canvas, col, row, ' ');
        chafa_canvas_set_colors_at(canvas, col, row, Packed(g), Packed(g));
        continue;
      }
      gint fg = 0;
      gint bg = 0;
      chafa_canvas_get_colors_at(canvas, col, row, &fg, &bg);
      // Each of chafa's two colours becomes the cell colour it is nearer.
      if (Distance(fg, k) + Distance(bg, g) <= Distance(fg, g) + Distance(bg, k)) {
        chafa_canvas_set_colors_at(canvas, col, row, Packed(k), Packed(g));
      } else {
        chafa_canvas_set_colors_at(canvas, col, row, Packed(g), Packed(k));
      }
    }
  }
  GString* text = chafa_canvas_print(canvas, Parts().term);
  if (!text) {
    error = "libchafa could not print the canvas";
    return 0;
  }
  // chafa ends each row but the last with a line feed; each row is placed
  // on its own instead, since the box need not start at column 0.
  out.reserve(text->len + static_cast<size_t>(box.rows) * 12);
  size_t start = 0;
  for (int row = 0; row < box.rows && start <= text->len; ++row) {
    size_t end = start;
    while (end < text->len && text->str[end] != '\n') ++end;
    out += CursorTo(box.top + row, box.left);
    out.append(text->str + start, end - start);
    start = end + 1;
  }
  out += "\033[0m";
  g_string_free(text, TRUE);
  return 1;
}
