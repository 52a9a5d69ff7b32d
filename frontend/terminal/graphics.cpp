// Graphics screens on a terminal, the parts that need no image library: the
// choice of the form, the answers to the start-up queries, the layout of
// the picture (4:3, as a PC monitor shows any mode) and its text band, the
// rescaling of the colour numbers, and the frames that are sent only when
// something changed.
#include "frontend/terminal/graphics.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#if GLY_HAVE_CHAFA
#include <chafa.h>
#endif

namespace {

// When the terminal does not tell its cell size: the common 1:2 shape.
constexpr int kGuessCellWidth = 10;
constexpr int kGuessCellHeight = 20;
// 1 << 24 is 16777216, the number of 24-bit RGB colours and the value that TerminalTraits uses for
// direct colour.
constexpr int kDirectColours = 1 << 24;

struct FormName {
  GraphicsForm form;
  const char* name;
};
// One table serves both directions. The reverse lookup can name Text, but GraphicsFormFromName
// skips that entry.
constexpr FormName kFormNames[] = {
    {GraphicsForm::Sixel, "sixel"},
    {GraphicsForm::Kitty, "kitty"},
    {GraphicsForm::Symbols, "symbols"},
    {GraphicsForm::Text, "text"},
};

// A size with one side missing is replaced whole, since the known side alone gives no shape: 9 x 0
// becomes 10 x 20, not 9 x 20. Afterwards both sides are in 1..kMaxCellPixels, so callers may
// divide by them.
void CellShape(int& cell_width, int& cell_height) {
  if (cell_width <= 0 || cell_height <= 0) {
    cell_width = kGuessCellWidth;
    cell_height = kGuessCellHeight;
  }
  ClampCellSize(cell_width, cell_height);
}

// Integer division rounded to the nearest, for positive values.
long long RoundDiv(long long num, long long den) {
  // Adding half the divisor first turns truncation into rounding: 7 / 2 gives (7 + 1) / 2 = 4.
  return (num + den / 2) / den;
}

void AppendCup(std::string& out, int row, int col) {
  char cup[32];
  // The terminal counts rows and columns from 1, the code from 0, hence the + 1 on both.
  std::snprintf(cup, sizeof cup, "\033[%d;%dH", row + 1, col + 1);
  out += cup;
}

const char* EnvValue(char** env, const char* name) {
  size_t length = std::strlen(name);
  for (char** entry = env; entry && *entry; ++entry) {
    // The '=' must follow the name directly, so that "TERM" does not match an entry such as
    // "TERMINFO=...". Reading entry[length] stays inside the string because strncmp has just
    // matched `length` characters. The result points into the environment itself and is not a
    // copy.
    if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '=') {
      return *entry + length + 1;
    }
  }
  return nullptr;
}

// The source span [first, last) of each of `count` target pixels over
// `source` pixels: at least one each.
void Spans(int count, int source, std::vector<int>& first, std::vector<int>& last) {
  first.resize(static_cast<size_t>(count));
  last.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // Both ends come from the same formula, so when shrinking each span starts where the one
    // before it ended and no source pixel is skipped or counted twice. With 3 targets over 8
    // sources the spans are [0,2), [2,5) and [5,8). The product is taken in 64 bits before the
    // division.
    int a = static_cast<int>(static_cast<long long>(i) * source / count);
    int b = static_cast<int>(static_cast<long long>(i + 1) * source / count);
    first[static_cast<size_t>(i)] = a;
    // When enlarging, a and b are often equal; the span is then widened to one pixel. a is below
    // `source` for each i < count, so a + 1 never passes the end.
    last[static_cast<size_t>(i)] = b > a ? b : a + 1;
  }
}

}  // namespace

int GraphicsFormFromName(const std::string& name, GraphicsForm& out) {
  for (const FormName& entry : kFormNames) {
    // "text" is refused like an unknown name: the result is 0 and `out` keeps its value.
    if (name == entry.name && entry.form != GraphicsForm::Text) {
      out = entry.form;
      return 1;
    }
  }
  return 0;
}

const char* GraphicsFormName(GraphicsForm form) {
  for (const FormName& entry : kFormNames) {
    if (entry.form == form) return entry.name;
  }
  return "text";
}

int GraphicsFormBuilt(GraphicsForm form) {
  switch (form) {
    case GraphicsForm::Sixel:
      return GLY_HAVE_SIXEL ? 1 : 0;
    case GraphicsForm::Symbols:
      return GLY_HAVE_CHAFA ? 1 : 0;
    case GraphicsForm::Kitty:
    case GraphicsForm::Text:
      return 1;
  }
  return 0;
}

// Kitty and Text count as built in GraphicsFormBuilt, so the steps below the first line matter for
// Sixel, which falls to Symbols or Text, and for Symbols, which falls to Text.
GraphicsForm BuiltGraphicsForm(GraphicsForm wanted) {
  if (GraphicsFormBuilt(wanted)) return wanted;
  if (GraphicsFormBuilt(GraphicsForm::Symbols)) return GraphicsForm::Symbols;
  return GraphicsForm::Text;
}

bool SamePicture(const Picture& a, const Picture& b) {
  // The sizes are compared before the pixels, so differing modes are told apart cheaply. The
  // palette counts too: a changed palette register alters the screen although no colour number
  // changed.
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels &&
         std::memcmp(a.palette, b.palette, sizeof a.palette) == 0;
}

int CapturePicture(Picture& out) {
  DisplayView view = GetDisplayView();
  if (view.kind != DisplayKind::Graphics || view.width <= 0 || view.height <= 0) return 0;
  DisplayPixels(out.pixels);
  // Later code finds rows by multiplying with the width, so the buffer must match the view
  // exactly. On this failure `out.pixels` has already been handed to DisplayPixels while the size
  // and palette are still the old ones: do not use `out` after a 0.
  if (out.pixels.size() != static_cast<size_t>(view.width) * static_cast<size_t>(view.height)) {
    return 0;
  }
  out.width = view.width;
  out.height = view.height;
  for (int c = 0; c < 16; ++c) out.palette[c] = DisplayColour(static_cast<uint8_t>(c));
  return 1;
}

void ClampCellSize(int& cell_width, int& cell_height) {
  // Only positive sides are limited. Zero or less passes through, so that CellShape can still see
  // that the size is unknown.
  if (cell_width > 0) cell_width = std::min(cell_width, kMaxCellPixels);
  if (cell_height > 0) cell_height = std::min(cell_height, kMaxCellPixels);
}

bool SameBox(const CellBox& a, const CellBox& b) {
  return a.top == b.top && a.left == b.left && a.cols == b.cols && a.rows == b.rows &&
         a.cell_width == b.cell_width && a.cell_height == b.cell_height;
}

// Tries the full height first, and the full width only if that is too wide. With cells of 10 x 20,
// 80 x 24 cells want 4 * 24 * 20 / (3 * 10) = 64 columns, which fit: 64 x 24, or 640 x 480 pixels.
// With 40 columns the 64 do not fit, and the height becomes 3 * 40 * 10 / (4 * 20) = 15 rows. An
// empty area gives 0 x 0.
void FitPicture(int cols, int rows, int cell_width, int cell_height, int& fit_cols, int& fit_rows) {
  CellShape(cell_width, cell_height);
  fit_cols = 0;
  fit_rows = 0;
  if (cols <= 0 || rows <= 0) return;
  // Full height: the width of 4:3 in cells.
  long long want = RoundDiv(4LL * rows * cell_height, 3LL * cell_width);
  if (want <= cols) {
    fit_rows = rows;
    fit_cols = static_cast<int>(std::max(1LL, want));
    return;
  }
  fit_cols = cols;
  long long tall = RoundDiv(3LL * cols * cell_width, 4LL * cell_height);
  // A narrow area can round to no rows: one column of 10 x 20 cells gives 30 / 80, which rounds to
  // 0. The lower bound keeps one row.
  fit_rows = static_cast<int>(std::clamp(tall, 1LL, static_cast<long long>(rows)));
}

void PicturePixels(const CellBox& box, int& width, int& height) {
  int cell_width = box.cell_width;
  int cell_height = box.cell_height;
  CellShape(cell_width, cell_height);
  long long box_width = static_cast<long long>(box.cols) * cell_width;
  long long box_height = static_cast<long long>(box.rows) * cell_height;
  width = 0;
  height = 0;
  if (box_width <= 0 || box_height <= 0) return;
  // Compares the box's shape with 4:3 by cross-multiplying, so no fraction is lost. A box that is
  // wider is limited by its height, any other by its width. A box of 41 x 15 cells of 10 x 20 is
  // 410 x 300 pixels: 1230 >= 1200, so the picture is 400 x 300 and 10 pixels at the right stay
  // unused.
  if (box_width * 3 >= box_height * 4) {
    height = static_cast<int>(box_height);
    width = static_cast<int>(std::min(box_width, box_height * 4 / 3));
  } else {
    width = static_cast<int>(box_width);
    height = static_cast<int>(std::min(box_height, box_width * 3 / 4));
  }
  // A box larger than any screen (a terminal that claims too much) gets a
  // picture no larger than a screen, of the same shape.
  if (width > kMaxPictureWidth) {
    // The height must be scaled before the width is overwritten, since the old width is the
    // divisor. 5120 x 3840 becomes 4096 x 3072.
    height = static_cast<int>(std::max(1LL, RoundDiv(1LL * height * kMaxPictureWidth, width)));
    width = kMaxPictureWidth;
  }
  if (height > kMaxPictureHeight) {
    width = static_cast<int>(std::max(1LL, RoundDiv(1LL * width * kMaxPictureHeight, height)));
    height = kMaxPictureHeight;
  }
}

int MaxBandRows(int term_rows) {
  return std::max(1, term_rows / 3);
}

// Reserves the band first, fits the picture into the rows left, then centres both as one block. On
// 80 x 25 cells of 10 x 20 with one text row, 24 rows remain, the picture is 64 x 24 at top 0,
// left 8, and the band starts at row 24.
GraphicsLayout LayOutGraphics(int term_cols, int term_rows, int text_rows, int cell_width,
                              int cell_height, int max_width, int max_height) {
  GraphicsLayout layout;
  CellShape(cell_width, cell_height);
  // Picture and band need a row each, so a single-row terminal gets the default layout, whose box
  // and band are empty. Callers must expect zero columns and rows.
  if (term_cols <= 0 || term_rows <= 1) return layout;
  term_cols = std::min(term_cols, kMaxTerminalCells);
  term_rows = std::min(term_rows, kMaxTerminalCells);
  // MaxBandRows is at least 1, which keeps the clamp's bounds in order, and at most a third of the
  // rows once there are three. At least one row is therefore left for the picture.
  int band = std::clamp(text_rows, 1, MaxBandRows(term_rows));
  // A terminal that draws no larger picture than its limit gets a box of
  // the cells the limit covers, still centred.
  int room_cols = term_cols;
  int room_rows = term_rows - band;
  // The limit is in pixels and is rounded down to whole cells: 1000 pixels over cells 10 wide
  // allow 100 columns. A limit smaller than one cell still leaves one.
  if (max_width > 0) room_cols = std::clamp(max_width / cell_width, 1, room_cols);
  if (max_height > 0) room_rows = std::clamp(max_height / cell_height, 1, room_rows);
  int fit_cols = 0;
  int fit_rows = 0;
  FitPicture(room_cols, room_rows, cell_width, cell_height, fit_cols, fit_rows);
  int top = (term_rows - fit_rows - band) / 2;
  layout.picture.top = top;
  layout.picture.left = (term_cols - fit_cols) / 2;
  layout.picture.cols = fit_cols;
  layout.picture.rows = fit_rows;
  layout.picture.cell_width = cell_width;
  layout.picture.cell_height = cell_height;
  layout.band_top = top + fit_rows;
  layout.band_rows = band;
  return layout;
}

void ScalePixels(const Picture& in, int width, int height, std::vector<uint8_t>& out) {
  // The output is sized and zeroed before the input is checked, so a faulty picture gives a
  // full-size image of colour 0 and never leftovers of an earlier call.
  out.assign(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)), 0);
  if (width <= 0 || height <= 0 || in.width <= 0 || in.height <= 0 ||
      in.pixels.size() != static_cast<size_t>(in.width) * static_cast<size_t>(in.height)) {
    return;
  }
  std::vector<int> x_first, x_last, y_first, y_last;
  Spans(width, in.width, x_first, x_last);
  Spans(height, in.height, y_first, y_last);
  const uint8_t* src = in.pixels.data();
  uint8_t* dst = out.data();
  // Both directions must be enlarged or equal for this short path. If only one shrinks, the
  // counting loop below is needed, where the enlarged direction has spans of one pixel.
  if (width >= in.width && height >= in.height) {
    // Every target pixel has one source pixel.
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = src + static_cast<size_t>(y_first[static_cast<size_t>(y)]) * in.width;
      for (int x = 0; x < width; ++x) *dst++ = row[x_first[static_cast<size_t>(x)]] & 15;
    }
    return;
  }
  for (int y = 0; y < height; ++y) {
    int y0 = y_first[static_cast<size_t>(y)];
    int y1 = y_last[static_cast<size_t>(y)];
    for (int x = 0; x < width; ++x) {
      int x0 = x_first[static_cast<size_t>(x)];
      int x1 = x_last[static_cast<size_t>(x)];
      int counts[16] = {};
      unsigned seen = 0;
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* row = src + static_cast<size_t>(sy) * in.width;
        for (int sx = x0; sx < x1; ++sx) {
          // The mask keeps the number inside counts[16], whatever the source byte holds.
          int c = row[sx] & 15;
          ++counts[c];
          seen |= 1u << c;
        }
      }
      uint8_t best = 0;
      int best_count = 0;
      // Visits only the colours seen, lowest first, with bit 0 removed so that colour 0 cannot
      // win; rest &= rest - 1 drops the bit just handled. The strict comparison gives a tie to the
      // lower number. For six pixels of 0, one of 3 and one of 7 the result is 3; if all are 0,
      // `best` stays 0.
      for (unsigned rest = seen & ~1u; rest; rest &= rest - 1) {
        int c = __builtin_ctz(rest);
        if (counts[c] > best_count) {
          best_count = counts[c];
          best = static_cast<uint8_t>(c);
        }
      }
      *dst++ = best;
    }
  }
}

uint8_t NearestCgaColour(const Rgb& c) {
  static constexpr Rgb kCga[16] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
  };
  uint8_t best = 0;
  long best_distance = -1;
  for (int i = 0; i < 16; ++i) {
    long dr = c.r - kCga[i].r;
    long dg = c.g - kCga[i].g;
    long db = c.b - kCga[i].b;
    // Squared distance in RGB orders the colours as the true distance would, without a root. Grey
    // 128,128,128 is 42 a channel from colour 7 (170) and 43 from colour 8 (85), so 7 is taken.
    long distance = dr * dr + dg * dg + db * db;
    // -1 means that nothing has been compared yet. An equal distance later in the table does not
    // replace the earlier colour.
    if (best_distance < 0 || distance < best_distance) {
      best_distance = distance;
      best = static_cast<uint8_t>(i);
    }
  }
  return best;
}

TerminalTraits TraitsFromEnvironment(char** env) {
  TerminalTraits traits;
  const char* term = EnvValue(env, "TERM");
#if GLY_HAVE_CHAFA
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), env);
  if (info) {
    traits.kitty = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1);
    traits.sixel = chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS);
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT)) {
      traits.colours = kDirectColours;
    } else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256)) {
      traits.colours = 256;
    }
    // The detected info is a reference held here and must be released once the sequences have been
    // asked for.
    chafa_term_info_unref(info);
  }
#else
  // Without chafa only the colours of the text matter; the usual hints.
  const char* colorterm = EnvValue(env, "COLORTERM");
  if (colorterm &&
      (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0)) {
    traits.colours = kDirectColours;
  } else if (term && std::strstr(term, "256color")) {
    traits.colours = 256;
  }
#endif
  // This runs with or without chafa and only ever switches kitty on. KITTY_WINDOW_ID counts by
  // being present, even with an empty value.
  if ((term && std::strcmp(term, "xterm-kitty") == 0) || EnvValue(env, "KITTY_WINDOW_ID")) {
    traits.kitty = true;
  }
  return traits;
}

std::string QueryBytes(bool cell_size) {
  // The cell-size question goes first: a terminal that answers in order has then sent that answer
  // before the attributes that end the wait.
  return std::string(cell_size ? "\033[16t" : "") + "\033[c";
}

std::string SixelLimitQuery() {
  // Item 2 (sixel geometry), action 4 (the largest allowed): unlike the
  // current value it does not follow the window's size.
  return "\033[?2;4;0S\033[c";
}

// Walks the bytes once, reading each CSI sequence as an optional '?', numbers split by ';' and a
// final byte. Known answers fill `replies`, and the rest is appended to `rest`. Neither is reset
// here, so fields without an answer keep what an earlier call found.
void TakeReplies(const std::string& bytes, TerminalReplies& replies, std::string& rest) {
  size_t n = bytes.size();
  size_t i = 0;
  while (i < n) {
    if (bytes[i] != '\033' || i + 1 >= n || bytes[i + 1] != '[') {
      rest += bytes[i++];
      continue;
    }
    size_t j = i + 2;
    bool question = j < n && bytes[j] == '?';
    if (question) ++j;
    std::vector<long> params;
    long value = 0;
    bool digits = false;
    while (j < n && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) {
      if (bytes[j] == ';') {
        // A number left out counts as 0, which keeps the positions of the others: "6;;10" gives 6,
        // 0, 10.
        params.push_back(digits ? value : 0);
        value = 0;
        digits = false;
      } else if (value < 100000) {
        value = value * 10 + (bytes[j] - '0');
        digits = true;
      }
      ++j;
    }
    if (j >= n) {
      // Cut short: whatever it was, it is not a whole answer.
      rest.append(bytes, i, std::string::npos);
      return;
    }
    params.push_back(digits ? value : 0);
    char final = bytes[j];
    if (question && final == 'c') {
      replies.attributes = true;
      // The first number is the terminal's class; the attributes follow.
      for (size_t k = 1; k < params.size(); ++k) {
        if (params[k] == 4) replies.sixel = true;
      }
    } else if (question && final == 'S' && params.size() == 4 && params[0] == 2 && params[1] == 0 &&
               params[2] > 0 && params[3] > 0) {
      replies.sixel_max_width = static_cast<int>(std::min<long>(params[2], kMaxPictureWidth));
      replies.sixel_max_height = static_cast<int>(std::min<long>(params[3], kMaxPictureHeight));
    } else if (question && final == 'S') {
      // An answer that gives no size (an error status, another item): no
      // limit is known, and it is no key.
    } else if (!question && final == 't' && params.size() == 3 && params[0] == 6 && params[1] > 0 &&
               params[2] > 0) {
      // The answer names the height before the width: "CSI 6 ; 20 ; 10 t" is a cell 10 wide and 20
      // high.
      replies.cell_height = static_cast<int>(params[1]);
      replies.cell_width = static_cast<int>(params[2]);
      ClampCellSize(replies.cell_width, replies.cell_height);
    } else {
      // Goes back whole, from ESC to the final byte, so that a key such as the arrow "CSI A"
      // reaches the reader of `rest` intact.
      rest.append(bytes, i, j + 1 - i);
    }
    i = j + 1;
  }
}

GraphicsForm ChooseGraphicsForm(const std::string& option, const TerminalTraits& traits,
                                const TerminalReplies& replies) {
  GraphicsForm wanted = GraphicsForm::Symbols;
  // An option that is not a known form, "text" included, is not an error here: the choice goes on
  // as if none was given.
  if (!option.empty() && GraphicsFormFromName(option, wanted)) return BuiltGraphicsForm(wanted);
  if (traits.kitty) {
    wanted = GraphicsForm::Kitty;
  } else if (replies.sixel || traits.sixel) {
    wanted = GraphicsForm::Sixel;
  } else {
    wanted = GraphicsForm::Symbols;
  }
  return BuiltGraphicsForm(wanted);
}

#if !GLY_HAVE_SIXEL
// Lets BuildFrame link without libsixel. BuiltGraphicsForm does not return Sixel in such a build,
// so this is reached only when a caller passes the form unchecked.
int EncodeSixel(const Picture&, const CellBox&, std::string& out, std::string& error) {
  out.clear();
  error = "this build has no sixel encoder (libsixel was not found)";
  return 0;
}
#endif

#if !GLY_HAVE_CHAFA
int EncodeSymbols(const Picture&, const CellBox&, int, std::string& out, std::string& error) {
  out.clear();
  error = "this build has no symbol encoder (libchafa was not found)";
  return 0;
}

int UpdateSymbols(const Picture& picture, const CellBox& box, int colours, SymbolCells& last,
                  std::string& out, std::string& error) {
  // Nothing was drawn, so the cells must be empty, as after any failed update.
  last = SymbolCells{};
  return EncodeSymbols(picture, box, colours, out, error);
}
#endif

// Compares the wanted frame with `shown`, encodes only what differs, then records the new state.
// The record is made before the bytes are written anywhere, so the caller must send all of `out`,
// or call ForgetPicture if it did not.
int BuildFrame(GraphicsForm form, const Picture& picture, const CellBox& box, int colours,
               ShownPicture& shown, std::string& out, std::string& error) {
  out.clear();
  bool same_picture = shown.form == form && SamePicture(shown.picture, picture);
  // The number of colours changes only the symbol form's output, so a change of it does not redraw
  // the others.
  bool same_colours = form != GraphicsForm::Symbols || shown.symbols.colours == colours;
  if (shown.valid && same_picture && same_colours && SameBox(shown.box, box)) return 1;
  int ok = 1;
  switch (form) {
    case GraphicsForm::Sixel:
      ok = EncodeSixel(picture, box, out, error);
      break;
    case GraphicsForm::Symbols:
      // Cells are known only while the screen holds this form's picture.
      if (!shown.valid || shown.form != GraphicsForm::Symbols) shown.symbols = SymbolCells{};
      ok = UpdateSymbols(picture, box, colours, shown.symbols, out, error);
      break;
    case GraphicsForm::Kitty:
      // kitty_data can outlast `valid`: ClearPicture without drop_data removes the placement and
      // leaves the pixels. The picture then returns by a placement alone, without a new PNG.
      if (shown.kitty_data && same_picture) {
        // The terminal has the pixels: only the placement moves.
        out = KittyDelete(false) + KittyPlace(box);
      } else {
        std::string image;
        ok = EncodeKitty(picture, box, image, error);
        // The old pixels are deleted before the new ones are sent, in the same output.
        out = KittyDelete(true) + image;
        shown.kitty_data = ok != 0;
      }
      break;
    case GraphicsForm::Text:
      break;
  }
  if (!ok) {
    out.clear();
    // Prevents the early return at the top of the next call, so a failed frame is tried again even
    // if the picture is unchanged.
    shown.valid = false;
    return 0;
  }
  shown.valid = true;
  shown.form = form;
  shown.box = box;
  // The copy of all pixels is skipped when they are equal, as when just the box moved.
  if (!same_picture) shown.picture = picture;
  return 1;
}

std::string ClearPicture(ShownPicture& shown, int term_cols, int term_rows, bool drop_data,
                         const std::string& blank_look) {
  std::string out;
  // Pixels kept by an earlier clear can still be dropped here, although no picture is on the
  // screen then.
  if (shown.form == GraphicsForm::Kitty && (shown.valid || shown.kitty_data)) {
    out += KittyDelete(drop_data);
    if (drop_data) shown.kitty_data = false;
  }
  if (shown.valid) {
    const CellBox& box = shown.box;
    int left = std::max(box.left, 0);
    // The terminal may have shrunk since the picture was drawn, so the box is cut to its present
    // size.
    int right = std::min(box.left + box.cols, term_cols);
    int bottom = std::min(box.top + box.rows, term_rows);
    // Also keeps right - left positive, which the conversion to size_t below relies on.
    if (right > left) {
      out += blank_look;
      std::string blanks(static_cast<size_t>(right - left), ' ');
      for (int row = std::max(box.top, 0); row < bottom; ++row) {
        AppendCup(out, row, left);
        out += blanks;
      }
    }
  }
  shown.valid = false;
  return out;
}

// The old form, box and picture stay in `shown` but no longer save any work: the next BuildFrame
// draws in full, and for kitty sends the pixels again.
void ForgetPicture(ShownPicture& shown) {
  shown.valid = false;
  shown.kitty_data = false;
}

const char* SmallTerminalNote(GraphicsForm form, int term_cols, int term_rows) {
  if (form != GraphicsForm::Symbols) return nullptr;
  // Both directions must be large enough: 200 x 40 still gets the note.
  if (term_cols >= kNoteCols && term_rows >= kNoteRows) return nullptr;
  // Within the 80 columns of the band.
  return "Pictures show better on a 160 x 50 terminal, or one with sixel or kitty graphics";
}

std::string CursorTo(int row, int col) {
  std::string out;
  AppendCup(out, row, col);
  return out;
}

int RowLeftOut(int grid_rows, int keep_row, const std::vector<bool>& blank) {
  int last = grid_rows - 1;
  auto blank_row = [&](int r) {
    // Rows beyond the end of `blank` count as not blank, so a short or empty vector is allowed.
    return r != keep_row && static_cast<size_t>(r) < blank.size() && blank[static_cast<size_t>(r)];
  };
  // For a grid of 25 rows this tries 23 down to 1, and after it come row 24 and row 0.
  for (int r = last - 1; r >= 1; --r) {
    if (blank_row(r)) return r;
  }
  if (blank_row(last)) return last;
  if (blank_row(0)) return 0;
  return keep_row == last ? 0 : last;
}

TextPlacement PlaceText(int grid_cols, int grid_rows, int term_cols, int term_rows, int keep_row,
                        const std::vector<bool>& blank) {
  TextPlacement place;
  if (grid_cols <= 0 || grid_rows <= 0 || term_cols <= 0 || term_rows <= 0) return place;
  int first = grid_rows > term_rows ? grid_rows - term_rows : 0;
  int left_out = -1;
  // One row too many is the case where a single row is dropped from anywhere. With more, the top
  // rows go: 43 rows on 24 give first = 19 and show rows 19 to 42.
  if (grid_rows == term_rows + 1) {
    first = 0;
    left_out = RowLeftOut(grid_rows, keep_row, blank);
  }
  for (int r = first; r < grid_rows; ++r) {
    if (r != left_out) place.rows.push_back(r);
  }
  int shown_rows = static_cast<int>(place.rows.size());
  place.cols = std::min(grid_cols, term_cols);
  place.top = (term_rows - shown_rows) / 2;
  place.left = (term_cols - place.cols) / 2;
  return place;
}

namespace {

// The display cell shown at terminal cell (col, row), if any.
bool TextCellAt(const TextPlacement& place, int col, int row, int& x, int& y) {
  // Reverses PlaceText: the terminal row indexes place.rows, which gives the right display row
  // even below one that was left out.
  int i = row - place.top;
  int c = col - place.left;
  if (i < 0 || i >= static_cast<int>(place.rows.size()) || c < 0 || c >= place.cols) return false;
  x = c;
  y = place.rows[static_cast<size_t>(i)];
  return true;
}

// Of `count` parts of `size`, the middle of part `i`.
int MiddleOfPart(int i, int count, int size) {
  // Doubling both terms gives the middle without fractions: for 80 parts of 320 pixels, part 0
  // gives 320 / 160 = 2 and part 79 gives 159 * 320 / 160 = 318. For i in 0..count-1 and a
  // positive size the result stays below `size`.
  return static_cast<int>((2LL * i + 1) * size / (2LL * count));
}

}  // namespace

// Tries the text cells first, then the picture's box. `x` and `y` are set only when the result is
// 1.
int DisplayPointAt(const ShownScreen& shown, int col, int row, int& x, int& y) {
  if (!shown.shown) return 0;
  int cell_x = 0;
  int cell_y = 0;
  if (TextCellAt(shown.text, col, row, cell_x, cell_y)) {
    if (!shown.graphics) {
      x = cell_x;
      y = cell_y;
      return 1;
    }
    if (shown.grid_cols <= 0 || shown.grid_rows <= 0 || shown.width <= 0 || shown.height <= 0) {
      return 0;
    }
    x = MiddleOfPart(cell_x, shown.grid_cols, shown.width);
    y = MiddleOfPart(cell_y, shown.grid_rows, shown.height);
    return 1;
  }
  const CellBox& box = shown.picture;
  if (!shown.graphics || shown.form == GraphicsForm::Text || shown.width <= 0 ||
      shown.height <= 0 || box.cols <= 0 || box.rows <= 0) {
    return 0;
  }
  int c = col - box.left;
  int r = row - box.top;
  if (c < 0 || c >= box.cols || r < 0 || r >= box.rows) return 0;
  if (shown.form != GraphicsForm::Sixel) {
    // Symbols and kitty's placement stretch the picture over the whole box.
    x = MiddleOfPart(c, box.cols, shown.width);
    y = MiddleOfPart(r, box.rows, shown.height);
    return 1;
  }
  // Sixel draws the picture pixel for pixel from the box's corner.
  int cell_width = box.cell_width;
  int cell_height = box.cell_height;
  // The same cell guess and size rule as in the layout must be used here, or presses would miss
  // the pixels drawn.
  CellShape(cell_width, cell_height);
  int drawn_width = 0;
  int drawn_height = 0;
  PicturePixels(box, drawn_width, drawn_height);
  long long px = (2LL * c + 1) * cell_width / 2;
  long long py = (2LL * r + 1) * cell_height / 2;
  // The picture can be smaller than its box. For 41 x 15 cells of 10 x 20 it is 400 pixels wide,
  // and the middle of column 40 lies at 405, so that cell shows nothing of the display.
  if (px >= drawn_width || py >= drawn_height) return 0;
  // Scales from drawn to display pixels: 395 of 400 drawn on a display 320 wide is pixel 316.
  x = static_cast<int>(px * shown.width / drawn_width);
  y = static_cast<int>(py * shown.height / drawn_height);
  return 1;
}
