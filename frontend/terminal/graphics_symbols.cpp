// The symbol form of a graphics screen: libchafa's symbol canvas picks a
// block character for each cell of the box. The picture is first rescaled
// to 2 x 4 dots a cell, so that a line one pixel wide becomes a quarter of
// a cell and shows as whole block parts rather than as broken slivers; the
// dots are then repeated to 8 x 8 pixels a cell, the size of chafa's own
// symbol cells, so that chafa resamples nothing. Each cell's two colours are
// then put back to the adapter's colours that the cell holds (its
// commonest, and the commonest other), since chafa's own are averages.
//
// Without dithering or resampling chafa picks each cell's character and
// colours from its pixels alone (all but the colour that a blank or a full
// block does not show, which is left out of the choice), so a cell is a
// function of its eight dots and the palette: chafa sees each different
// cell of a frame once, on a small canvas of its own, and only the cells
// that changed since the last frame are written again. A drawing has few
// different cells, and an edit changes few of them.
#include <chafa.h>

#include <algorithm>
#include <cstring>

#include "frontend/terminal/graphics.h"

namespace {

constexpr int kCell = 8;  // chafa's symbol cells
constexpr int kDotsAcross = 2;
constexpr int kDotsDown = 4;
// The canvases of the different cells: kBatchCols across, and as many of
// these rows down as the cells need, so that few canvases serve and few of
// chafa's cells are wasted past the last one.
constexpr int kBatchCols = 32;
constexpr int kBatchRows[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32};
constexpr int kBatchSizes = sizeof kBatchRows / sizeof kBatchRows[0];
constexpr int kModes = 3;
// A canvas of at most this many rows is drawn without chafa's threads.
constexpr int kAloneRows = 4;
constexpr gunichar kFullBlock = 0x2588;
// Unchanged cells between two changed ones of a row are written again when
// that takes fewer bytes than moving the cursor past them.
constexpr int kSkipCells = 3;

struct Chafa {
  ChafaSymbolMap* symbols = nullptr;
  ChafaTermInfo* term = nullptr;  // every sequence: the canvas mode picks the colour ones
  ChafaCanvas* canvases[kModes][kBatchSizes] = {};  // made when first needed, kept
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

enum Mode { kDirect, kIndexed240, kIndexed16 };

Mode ModeFor(int colours) {
  if (colours > 256) return kDirect;
  // Colours 16 and up are the same on every 256-colour terminal.
  if (colours == 256) return kIndexed240;
  return kIndexed16;
}

ChafaCanvas* CanvasFor(Mode mode, int size) {
  ChafaCanvas*& canvas = Parts().canvases[mode][size];
  if (canvas) return canvas;
  static constexpr ChafaCanvasMode kCanvasModes[kModes] = {
      CHAFA_CANVAS_MODE_TRUECOLOR, CHAFA_CANVAS_MODE_INDEXED_240, CHAFA_CANVAS_MODE_INDEXED_16};
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, kBatchCols, kBatchRows[size]);
  chafa_canvas_config_set_canvas_mode(config, kCanvasModes[mode]);
  chafa_canvas_config_set_symbol_map(config, Parts().symbols);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  canvas = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  return canvas;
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

// The colour number of dot (x, y) of a cell's dots.
int DotAt(uint32_t dots, int x, int y) {
  return static_cast<int>(dots >> (4 * (y * kDotsAcross + x)) & 15);
}

// The commonest colour of a cell, and the commonest other one (the same
// when the cell has one colour).
void CellColours(uint32_t dots, uint8_t& ground, uint8_t& ink) {
  int counts[16] = {};
  for (int k = 0; k < kDotsAcross * kDotsDown; ++k) ++counts[dots >> (4 * k) & 15];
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

// The dots of each cell of the box.
void CellDots(const Picture& picture, const CellBox& box, std::vector<uint32_t>& out) {
  Picture dots;
  dots.width = box.cols * kDotsAcross;
  dots.height = box.rows * kDotsDown;
  ScalePixels(picture, dots.width, dots.height, dots.pixels);
  out.resize(static_cast<size_t>(box.cols) * static_cast<size_t>(box.rows));
  for (int row = 0; row < box.rows; ++row) {
    const uint8_t* band = dots.pixels.data() + static_cast<size_t>(row) * kDotsDown * dots.width;
    for (int col = 0; col < box.cols; ++col) {
      uint32_t cell = 0;
      for (int y = 0; y < kDotsDown; ++y) {
        const uint8_t* line = band + static_cast<size_t>(y) * dots.width + col * kDotsAcross;
        for (int x = 0; x < kDotsAcross; ++x) {
          cell |= static_cast<uint32_t>(line[x] & 15) << (4 * (y * kDotsAcross + x));
        }
      }
      out[static_cast<size_t>(row) * box.cols + col] = cell;
    }
  }
}

// The cells for `count` different dots: chafa's characters, with the
// adapter's colours of each.
int DrawCells(const uint32_t* dots, size_t count, const Rgb* palette, Mode mode, SymbolCell* cells,
              std::string& error) {
  std::vector<uint8_t> rgb;
  for (size_t done = 0; done < count;) {
    int size = 0;
    while (size + 1 < kBatchSizes &&
           static_cast<size_t>(kBatchCols) * kBatchRows[size] < count - done) {
      ++size;
    }
    const int rows = kBatchRows[size];
    const size_t batch = std::min(count - done, static_cast<size_t>(kBatchCols) * rows);
    ChafaCanvas* canvas = CanvasFor(mode, size);
    if (!canvas) {
      error = "libchafa could not make a canvas";
      return 0;
    }
    const int width = kBatchCols * kCell;
    const int height = rows * kCell;
    // Each dot repeated over its part of the cell, as the rescaling of the
    // whole picture would; the cells past the batch are left in colour 0.
    rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    const Rgb& blank = palette[0];
    for (size_t i = 0; i < static_cast<size_t>(kBatchCols) * rows; ++i) {
      int col = static_cast<int>(i % kBatchCols);
      int row = static_cast<int>(i / kBatchCols);
      uint32_t cell = i < batch ? dots[done + i] : 0;
      for (int y = 0; y < kCell; ++y) {
        uint8_t* line =
            rgb.data() + (static_cast<size_t>(row * kCell + y) * width + col * kCell) * 3;
        for (int x = 0; x < kCell; ++x) {
          const Rgb& c = i < batch
                             ? palette[DotAt(cell, x * kDotsAcross / kCell, y * kDotsDown / kCell)]
                             : blank;
          line[3 * x] = c.r;
          line[3 * x + 1] = c.g;
          line[3 * x + 2] = c.b;
        }
      }
    }
    // chafa starts its threads for each drawing: for a few cells that
    // costs more than it saves.
    const bool alone = rows <= kAloneRows;
    const gint threads = chafa_get_n_threads();
    if (alone) chafa_set_n_threads(1);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb.data(), width, height, width * 3);
    if (alone) chafa_set_n_threads(threads);
    for (size_t i = 0; i < batch; ++i) {
      int col = static_cast<int>(i % kBatchCols);
      int row = static_cast<int>(i / kBatchCols);
      uint8_t ground = 0;
      uint8_t ink = 0;
      CellColours(dots[done + i], ground, ink);
      const Rgb& g = palette[ground];
      const Rgb& k = palette[ink];
      if (ground == ink) {
        chafa_canvas_set_char_at(canvas, col, row, ' ');
        chafa_canvas_set_colors_at(canvas, col, row, Packed(g), Packed(g));
      } else {
        gint fg = 0;
        gint bg = 0;
        chafa_canvas_get_colors_at(canvas, col, row, &fg, &bg);
        // Each of chafa's two colours becomes the cell colour it is nearer;
        // a blank or a full block shows one of them, and chafa leaves the
        // other at whatever an earlier cell gave it, so that one alone
        // counts.
        gunichar code = chafa_canvas_get_char_at(canvas, col, row);
        long keep = Distance(fg, k) + Distance(bg, g);
        long swap = Distance(fg, g) + Distance(bg, k);
        if (code == ' ') {
          keep = Distance(bg, g);
          swap = Distance(bg, k);
        } else if (code == kFullBlock) {
          keep = Distance(fg, k);
          swap = Distance(fg, g);
        }
        if (keep <= swap) {
          chafa_canvas_set_colors_at(canvas, col, row, Packed(k), Packed(g));
        } else {
          chafa_canvas_set_colors_at(canvas, col, row, Packed(g), Packed(k));
        }
      }
      // The colours as the terminal is told them: on an indexed canvas its
      // nearest colour numbers.
      SymbolCell& out = cells[done + i];
      out.code = chafa_canvas_get_char_at(canvas, col, row);
      chafa_canvas_get_raw_colors_at(canvas, col, row, &out.fg, &out.bg);
    }
    done += batch;
  }
  return 1;
}

void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The colours of `cell`: both, or only the one that differs from `pen`.
void AppendColours(std::string& out, Mode mode, const SymbolCell& cell, const SymbolCell* pen) {
  bool fg = !pen || pen->fg != cell.fg;
  bool bg = !pen || pen->bg != cell.bg;
  // chafa writes at most CHAFA_TERM_SEQ_LENGTH_MAX bytes a sequence.
  gchar seq[CHAFA_TERM_SEQ_LENGTH_MAX + 1];
  gchar* end = seq;
  ChafaTermInfo* term = Parts().term;
  auto byte = [](int32_t c, int shift) { return static_cast<guint8>(c >> shift & 0xFF); };
  switch (mode) {
    case kDirect:
      if (fg && bg) {
        end = chafa_term_info_emit_set_color_fgbg_direct(
            term, seq, byte(cell.fg, 16), byte(cell.fg, 8), byte(cell.fg, 0), byte(cell.bg, 16),
            byte(cell.bg, 8), byte(cell.bg, 0));
      } else if (fg) {
        end = chafa_term_info_emit_set_color_fg_direct(term, seq, byte(cell.fg, 16),
                                                       byte(cell.fg, 8), byte(cell.fg, 0));
      } else if (bg) {
        end = chafa_term_info_emit_set_color_bg_direct(term, seq, byte(cell.bg, 16),
                                                       byte(cell.bg, 8), byte(cell.bg, 0));
      }
      break;
    case kIndexed240:
      if (fg && bg) {
        end =
            chafa_term_info_emit_set_color_fgbg_256(term, seq, byte(cell.fg, 0), byte(cell.bg, 0));
      } else if (fg) {
        end = chafa_term_info_emit_set_color_fg_256(term, seq, byte(cell.fg, 0));
      } else if (bg) {
        end = chafa_term_info_emit_set_color_bg_256(term, seq, byte(cell.bg, 0));
      }
      break;
    case kIndexed16:
      if (fg && bg) {
        end = chafa_term_info_emit_set_color_fgbg_16(term, seq, byte(cell.fg, 0), byte(cell.bg, 0));
      } else if (fg) {
        end = chafa_term_info_emit_set_color_fg_16(term, seq, byte(cell.fg, 0));
      } else if (bg) {
        end = chafa_term_info_emit_set_color_bg_16(term, seq, byte(cell.bg, 0));
      }
      break;
  }
  out.append(seq, static_cast<size_t>(end - seq));
}

bool SamePalette(const Rgb* a, const Rgb* b) {
  return std::memcmp(a, b, sizeof(Rgb) * 16) == 0;
}

}  // namespace

int UpdateSymbols(const Picture& picture, const CellBox& box, int colours, SymbolCells& last,
                  std::string& out, std::string& error) {
  out.clear();
  if (box.cols <= 0 || box.rows <= 0 || picture.width <= 0 || picture.height <= 0) {
    last = SymbolCells{};
    error = "no room for the picture";
    return 0;
  }
  const size_t count = static_cast<size_t>(box.cols) * static_cast<size_t>(box.rows);
  const Mode mode = ModeFor(colours);
  bool full = !SameBox(last.box, box) || last.width != picture.width ||
              last.height != picture.height || last.colours != colours ||
              last.cells.size() != count || last.dots.size() != count;
  // Another palette can change any cell: all are worked out again, and
  // still only those that look different are written.
  bool all = full || !SamePalette(last.palette, picture.palette);
  std::vector<uint32_t> dots;
  CellDots(picture, box, dots);
  // The different dots among the cells to work out, each once.
  std::vector<uint32_t> wanted;
  for (size_t i = 0; i < count; ++i) {
    if (all || dots[i] != last.dots[i]) wanted.push_back(dots[i]);
  }
  std::sort(wanted.begin(), wanted.end());
  wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
  std::vector<SymbolCell> drawn(wanted.size());
  if (!DrawCells(wanted.data(), wanted.size(), picture.palette, mode, drawn.data(), error)) {
    last = SymbolCells{};
    return 0;
  }
  std::vector<SymbolCell> cells(count);
  std::vector<bool> changed(count, full);
  for (size_t i = 0; i < count; ++i) {
    if (!all && dots[i] == last.dots[i]) {
      cells[i] = last.cells[i];
      continue;
    }
    auto at = std::lower_bound(wanted.begin(), wanted.end(), dots[i]);
    cells[i] = drawn[static_cast<size_t>(at - wanted.begin())];
    if (!full && !(cells[i] == last.cells[i])) changed[i] = true;
  }
  // Row by row, a run of cells from each changed one to the last changed
  // one that follows within kSkipCells; the colours are set only where
  // they change.
  bool begun = false;
  SymbolCell pen;
  for (int row = 0; row < box.rows; ++row) {
    const size_t base = static_cast<size_t>(row) * box.cols;
    int col = 0;
    while (col < box.cols) {
      if (!changed[base + col]) {
        ++col;
        continue;
      }
      int end = col + 1;
      for (int next = end; next < box.cols && next - end < kSkipCells + 1; ++next) {
        if (changed[base + next]) end = next + 1;
      }
      if (!begun) {
        // Whatever the text left set (bold, underline, ...) goes first.
        out += "\033[0m";
      }
      out += CursorTo(box.top + row, box.left + col);
      for (int c = col; c < end; ++c) {
        const SymbolCell& cell = cells[base + c];
        if (!begun || cell.fg != pen.fg || cell.bg != pen.bg) {
          AppendColours(out, mode, cell, begun ? &pen : nullptr);
          pen = cell;
          begun = true;
        }
        AppendUtf8(out, cell.code);
      }
      col = end;
    }
  }
  if (begun) out += "\033[0m";
  last.box = box;
  last.width = picture.width;
  last.height = picture.height;
  last.colours = colours;
  std::memcpy(last.palette, picture.palette, sizeof last.palette);
  last.dots = std::move(dots);
  last.cells = std::move(cells);
  return 1;
}

int EncodeSymbols(const Picture& picture, const CellBox& box, int colours, std::string& out,
                  std::string& error) {
  SymbolCells none;
  return UpdateSymbols(picture, box, colours, none, out, error);
}
