// Graphics screens for the terminal without a terminal: the layout and its
// 4:3 picture, the rescaling, the three encoders (decoded again where a
// decoder exists), the frames sent only when something changed, and the
// choice of the form from the environment and the terminal's answers.
#include "frontend/terminal/graphics.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "frontend/frontend.h"
#include "pc/host.h"
#include "pc/machine.h"

#if GLY_HAVE_SIXEL
#include <sixel.h>
#endif
#if GLY_HAVE_CHAFA
#include <chafa.h>
#endif

namespace {

// --- a VGA screen to draw on ------------------------------------------------

void SetMode(uint8_t mode) {
  // Function 0 of the video interrupt sets the mode. The zeroed registers already hold that 0 in
  // AH, so only AL is filled in.
  REGS r{};
  r.h.al = mode;
  Int86(0x10, &r, &r);
}

// Function 1000h of the video interrupt sets one palette register: BL names the register and BH
// holds the value. The pixels in memory keep their numbers; only the colour shown for the number
// changes, so a picture captured before the call still has the old palette.
void SetPaletteRegister(uint8_t reg, uint8_t value) {
  REGS r{};
  r.x.ax = 0x1000;
  r.h.bl = reg;
  r.h.bh = value;
  Int86(0x10, &r, &r);
}

// Writes one pixel of a screen with 80 bytes a row, that is 640 pixels. The colour is spread over
// four planes, one bit in each, and the leftmost pixel of a byte is its highest bit. Pixel (10,
// 20) is at offset 20 * 80 + 1 = 1601 under mask 0x20; colour 5 sets that bit in planes 0 and 2
// and clears it in planes 1 and 3, so an old colour does not shine through.
void PutPixel(int x, int y, uint8_t colour) {
  uint16_t offset = static_cast<uint16_t>(y * 80 + x / 8);
  uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
  for (int plane = 0; plane < 4; ++plane) {
    uint8_t byte = PlaneByte(plane, offset);
    SetPlaneByte(plane, offset, (colour >> plane) & 1 ? byte | bit : byte & ~bit);
  }
}

// A pixel of a planar mode `stride` bytes a row.
void PutPlanarPixel(int x, int y, uint8_t colour, int stride) {
  // The offset has 16 bits, so the screen must fit in 65536 bytes a plane: 600 rows of 100 bytes
  // end at 59999. Nothing is clipped, so callers keep x and y inside the screen.
  uint16_t offset = static_cast<uint16_t>(y * stride + x / 8);
  uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
  for (int plane = 0; plane < 4; ++plane) {
    uint8_t byte = PlaneByte(plane, offset);
    SetPlaneByte(plane, offset, (colour >> plane) & 1 ? byte | bit : byte & ~bit);
  }
}

// Takes as many steps as the longer side has, so the line has no gaps, and draws both ends. The
// division cuts off fractions: from (0,0) to (4,2) the points are (0,0), (1,0), (2,1), (3,1) and
// (4,2). When both ends are the same point there are no steps, and the test on steps avoids a
// division by zero and draws that one pixel.
void PlanarLine(int x0, int y0, int x1, int y1, uint8_t colour, int stride) {
  int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
  for (int i = 0; i <= steps; ++i) {
    int x = steps ? x0 + (x1 - x0) * i / steps : x0;
    int y = steps ? y0 + (y1 - y0) * i / steps : y0;
    PutPlanarPixel(x, y, colour, stride);
  }
}

// A screen of each kind the adapters have: in a planar mode a frame, a fan
// of lines in every colour and a grid, as the editor draws; in the one-bit
// modes a pattern over all of the memory.
struct Screen {
  Adapter adapter;
  uint8_t mode;
  const char* name;
};
// The first entry has to stay a colour mode with palette registers: the kitty test draws it a
// second time by its index and then changes registers 3 and 9.
constexpr Screen kScreens[] = {
    {Adapter::Vga, 0x12, "vga 12h"},         {Adapter::Vga, 0x11, "vga 11h"},
    {Adapter::Vga, 0x54, "vga 54h"},         {Adapter::Vga, 0x40, "vga 40h"},
    {Adapter::Ega, 0x10, "ega 10h"},         {Adapter::Ega64, 0x10, "ega64 10h"},
    {Adapter::EgaMono, 0x0F, "egamono 0Fh"}, {Adapter::Cga, 0x06, "cga 06h"},
};

Picture DrawScreen(const Screen& screen) {
  // The order matters: the adapter is chosen first, then the mode, and the size is read from the
  // view that the mode leaves in force.
  PcReset(screen.adapter);
  SetMode(screen.mode);
  DisplayView view = GetDisplayView();
  int w = view.width;
  int h = view.height;
  // These two modes are written through the memory at B800 and not through the planes.
  // Multiplication binds before the shift, and the shift before the exclusive or, so byte 64 is
  // the low byte of 2368 ^ 1, which is 65. The shifted part changes every 64 bytes and breaks up
  // the repeat that the product alone would have every 256.
  if (screen.mode == 0x06 || screen.mode == 0x40) {
    for (unsigned off = 0; off < 0x8000; ++off) {
      PokeB(0xB800, static_cast<uint16_t>(off), static_cast<uint8_t>(off * 37 ^ off >> 6));
    }
  } else {
    int stride = w / 8;
    PlanarLine(0, 0, w - 1, 0, 15, stride);
    PlanarLine(w - 1, 0, w - 1, h - 1, 15, stride);
    PlanarLine(w - 1, h - 1, 0, h - 1, 15, stride);
    PlanarLine(0, h - 1, 0, 0, 15, stride);
    // Each colour from 1 to 14 gets one line from the centre up to the row at h / 12 and one
    // slanting across the screen; 15 is the frame's. In 480 rows the slanting line of colour 1
    // goes from row 31 down to row 447, and later colours draw over earlier ones where they cross.
    for (int k = 1; k <= 14; ++k) {
      PlanarLine(w / 2, h / 2, (w - 1) * k / 15, h / 12, static_cast<uint8_t>(k), stride);
      PlanarLine(16, (h - 1) * k / 15, w - 17, (h - 1) * (15 - k) / 15, static_cast<uint8_t>(k),
                 stride);
    }
    // The grid stands in the lower part of the screen. At a width of 640 its lines are 40 pixels
    // apart, from x = 40 to x = 600.
    for (int x = w / 16; x < w; x += w / 16) PlanarLine(x, h * 5 / 8, x, h * 15 / 16, 8, stride);
  }
  Picture p;
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one to
  // return.
  EXPECT_EQ(CapturePicture(p), 1) << screen.name;
  return p;
}

// A picture of its own, without the machine.
Picture MakePicture(int width, int height) {
  // Starts with every pixel 0 and the sixteen CGA colours, where 6 is brown (AA5500) and not dark
  // yellow. Tests overwrite single palette entries to prove that an encoder takes its colours from
  // the picture and not from a fixed table.
  Picture p;
  p.width = width;
  p.height = height;
  p.pixels.assign(static_cast<size_t>(width) * height, 0);
  static constexpr Rgb kColours[16] = {
      {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
      {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
      {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
      {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
  };
  for (int c = 0; c < 16; ++c) p.palette[c] = kColours[c];
  return p;
}

// The right and bottom edges are not part of the rectangle: rows 101 to 102 fill one row. There is
// no clipping, so the corners must lie within the picture.
void Fill(Picture& p, int x0, int y0, int x1, int y1, uint8_t colour) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) p.pixels[static_cast<size_t>(y) * p.width + x] = colour;
  }
}

// Top and left count from 0, while the cursor sequences the tests look for count from 1. The
// default cell is 10 by 20 pixels, which makes a box of 64 by 24 cells exactly 640 by 480.
CellBox Box(int top, int left, int cols, int rows, int cell_width = 10, int cell_height = 20) {
  CellBox box;
  box.top = top;
  box.left = left;
  box.cols = cols;
  box.rows = rows;
  box.cell_width = cell_width;
  box.cell_height = cell_height;
  return box;
}

// Each channel is compared by itself; a slack of 0 asks for equal colours.
bool Near(const Rgb& a, const Rgb& b, int slack) {
  return std::abs(a.r - b.r) <= slack && std::abs(a.g - b.g) <= slack &&
         std::abs(a.b - b.b) <= slack;
}

// --- names and the option --------------------------------------------------

TEST(GraphicsNames, FormsByName) {
  // Names are matched with their case, and "text" is refused although it is a form. The form is
  // compared only for a known name, and is then turned back into the same name.
  struct Case {
    const char* name;
    int known;
    GraphicsForm form;
  } cases[] = {
      {"sixel", 1, GraphicsForm::Sixel},     {"kitty", 1, GraphicsForm::Kitty},
      {"symbols", 1, GraphicsForm::Symbols}, {"text", 0, GraphicsForm::Text},
      {"Sixel", 0, GraphicsForm::Text},      {"", 0, GraphicsForm::Text},
  };
  for (const Case& c : cases) {
    GraphicsForm form = GraphicsForm::Text;
    EXPECT_EQ(GraphicsFormFromName(c.name, form), c.known) << c.name;
    if (c.known) {
      EXPECT_EQ(form, c.form) << c.name;
      EXPECT_STREQ(GraphicsFormName(form), c.name);
    }
  }
}

// --- layout: 4:3 whatever the terminal -------------------------------------

TEST(GraphicsLayoutTest, PictureAndBandOnTerminalsOfEachShape) {
  // The picture gets the rows the band leaves, and its columns follow from 4:3, rounded to the
  // nearest cell. In the 100 x 30 case 28 rows are 560 pixels high, so 746.7 wide, or 75 columns,
  // with (100 - 75) / 2 = 12 to the left. In the tall case 80 columns are 800 pixels wide, so 600
  // high, or 30 rows; with one row of band, 69 rows are spare and 34 of them go above.
  struct Case {
    int term_cols, term_rows, text_rows, cell_width, cell_height;
    int top, left, cols, rows, band_top, band_rows;
  } cases[] = {
      // 80 x 25 of 1:2 cells: 24 rows of picture are 64 columns at 4:3.
      {80, 25, 1, 10, 20, 0, 8, 64, 24, 24, 1},
      // The same shape of cell in other pixels, and an unknown cell size.
      {80, 25, 1, 9, 18, 0, 8, 64, 24, 24, 1},
      {80, 25, 1, 0, 0, 0, 8, 64, 24, 24, 1},
      // No text still leaves the last row free.
      {80, 25, 0, 10, 20, 0, 8, 64, 24, 24, 1},
      {100, 30, 2, 10, 20, 0, 12, 75, 28, 28, 2},
      // Too much text: the band holds a third of the rows.
      {80, 25, 20, 10, 20, 0, 17, 45, 17, 17, 8},
      // Square cells: wide pictures in cells.
      {200, 60, 1, 8, 8, 0, 60, 79, 59, 59, 1},
      // A tall narrow terminal: the width decides, the whole is centred.
      {80, 100, 1, 10, 20, 34, 0, 80, 30, 64, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.term_cols << "x" << c.term_rows << " text " << c.text_rows
                                    << " cell " << c.cell_width << "x" << c.cell_height);
    GraphicsLayout layout =
        LayOutGraphics(c.term_cols, c.term_rows, c.text_rows, c.cell_width, c.cell_height);
    EXPECT_EQ(layout.picture.top, c.top);
    EXPECT_EQ(layout.picture.left, c.left);
    EXPECT_EQ(layout.picture.cols, c.cols);
    EXPECT_EQ(layout.picture.rows, c.rows);
    EXPECT_EQ(layout.band_top, c.band_top);
    EXPECT_EQ(layout.band_rows, c.band_rows);
    EXPECT_LE(layout.band_top + layout.band_rows, c.term_rows);
    EXPECT_LE(layout.picture.left + layout.picture.cols, c.term_cols);
  }
}

// xterm shows nothing of a sixel image larger than its limit (1000 x 1000
// unless configured): on a large xterm the box is what the limit covers,
// centred, and the picture within it.
TEST(GraphicsLayoutTest, ATerminalsPictureLimitMakesTheBoxSmaller) {
  // The side that meets the limit first is cut to whole cells and the other follows at 4:3. With
  // 1000 pixels and cells 6 wide, 166 columns are 996 pixels; that asks for a height of 747, or 57
  // rows of 13. With 500 pixels of height, 38 rows are 494 pixels, which asks for 110 columns.
  struct Case {
    int term_cols, term_rows, cell_width, cell_height, max_width, max_height;
    int top, left, cols, rows;
  } cases[] = {
      // 200 x 70 cells of 6 x 13 would be a picture of 1196 x 897.
      {200, 70, 6, 13, 1000, 1000, 6, 17, 166, 57},
      // The height decides.
      {200, 70, 6, 13, 2000, 500, 15, 45, 110, 38},
      // A limit the box is within already changes nothing.
      {80, 25, 10, 20, 1000, 1000, 0, 8, 64, 24},
      // No limit told.
      {200, 70, 6, 13, 0, 0, 0, 0, 199, 69},
      // A limit below one cell still leaves a cell.
      {80, 25, 10, 20, 3, 3, 11, 39, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.term_cols << "x" << c.term_rows << " limit " << c.max_width
                                    << "x" << c.max_height);
    GraphicsLayout layout = LayOutGraphics(c.term_cols, c.term_rows, 1, c.cell_width, c.cell_height,
                                           c.max_width, c.max_height);
    EXPECT_EQ(layout.picture.top, c.top);
    EXPECT_EQ(layout.picture.left, c.left);
    EXPECT_EQ(layout.picture.cols, c.cols);
    EXPECT_EQ(layout.picture.rows, c.rows);
    // The text band follows directly under the smaller picture instead of staying at the foot of
    // the terminal.
    EXPECT_EQ(layout.band_top, layout.picture.top + layout.picture.rows);
    int width = 0, height = 0;
    PicturePixels(layout.picture, width, height);
    // A limit of 0 means none was told, so there is nothing to compare with. The one-cell box is
    // left out too, since a single cell of 10 by 20 pixels is already larger than the limit of 3.
    if (c.max_width > 0 && c.cols > 1) {
      EXPECT_LE(width, c.max_width);
      EXPECT_LE(height, c.max_height);
    }
  }
}

// Takes the largest 4:3 size inside the box, with fractions cut off. A box of 75 by 28 cells is
// 750 x 560 pixels, so the height decides and the width is 560 * 4 / 3 = 746. A box of 45 by 17 is
// 450 x 340, so the width decides and the height is 337. A cell size of 0 is unknown and counts as
// 10 by 20.
TEST(GraphicsLayoutTest, PicturePixelsAreFourToThreeInsideTheBox) {
  struct Case {
    int cols, rows, cell_width, cell_height, width, height;
  } cases[] = {
      {64, 24, 10, 20, 640, 480}, {75, 28, 10, 20, 746, 560}, {80, 30, 10, 20, 800, 600},
      {45, 17, 10, 20, 450, 337}, {79, 59, 8, 8, 629, 472},   {64, 24, 0, 0, 640, 480},
  };
  for (const Case& c : cases) {
    int width = 0;
    int height = 0;
    PicturePixels(Box(0, 0, c.cols, c.rows, c.cell_width, c.cell_height), width, height);
    EXPECT_EQ(width, c.width) << c.cols << "x" << c.rows;
    EXPECT_EQ(height, c.height) << c.cols << "x" << c.rows;
  }
}

// --- rescaling -------------------------------------------------------------

TEST(ScalePixelsTest, AOnePixelLineSurvivesShrinking) {
  // Each output pixel stands for a block of 4 by 4. A one-pixel line covers 4 of its 16 pixels and
  // must still win over the 12 of colour 0. Row 101 lands in output row 25 and column 333 in
  // output column 83.
  Picture p = MakePicture(640, 480);
  Fill(p, 0, 101, 640, 102, 4);
  Fill(p, 333, 0, 334, 480, 9);
  std::vector<uint8_t> out;
  ScalePixels(p, 160, 120, out);
  ASSERT_EQ(out.size(), 160u * 120u);
  for (int x = 0; x < 160; ++x) {
    // The block where the lines cross holds both inks, so neither loop says which of them wins
    // there. The count at the end still includes it once: 160 + 120 - 1.
    if (x == 333 / 4) continue;
    EXPECT_EQ(out[25 * 160 + x], 4) << "x " << x;
  }
  for (int y = 0; y < 120; ++y) {
    if (y == 25) continue;
    EXPECT_EQ(out[static_cast<size_t>(y) * 160 + 333 / 4], 9) << "y " << y;
  }
  int ink = 0;
  for (uint8_t v : out) ink += v != 0;
  EXPECT_EQ(ink, 160 + 120 - 1) << "nothing but the two lines";
}

TEST(ScalePixelsTest, TheCommonestInkWinsAndNothingIsMixed) {
  // Colour 0 is ground and loses to any ink, even at three pixels to one. Among the inks the
  // commonest wins: 7, 8, 8, 0 gives 8. The result has to be one of the numbers put in, because an
  // average of colour numbers would be an unrelated colour.
  struct Case {
    uint8_t a, b, c, d, expected;
  } cases[] = {
      {0, 0, 0, 5, 5}, {3, 3, 5, 0, 3}, {0, 0, 0, 0, 0}, {7, 8, 8, 0, 8}, {15, 15, 15, 15, 15},
  };
  for (const Case& c : cases) {
    Picture p = MakePicture(2, 2);
    p.pixels = {c.a, c.b, c.c, c.d};
    std::vector<uint8_t> out;
    ScalePixels(p, 1, 1, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], c.expected) << int(c.a) << int(c.b) << int(c.c) << int(c.d);
  }
}

TEST(ScalePixelsTest, GrowingRepeatsPixels) {
  Picture p = MakePicture(3, 2);
  p.pixels = {1, 2, 3, 4, 5, 6};
  std::vector<uint8_t> out;
  ScalePixels(p, 6, 4, out);
  // From 3 x 2 to 6 x 4 each pixel becomes a block of two by two, so each row is there twice.
  std::vector<uint8_t> expected = {1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3,
                                   4, 4, 5, 5, 6, 6, 4, 4, 5, 5, 6, 6};
  EXPECT_EQ(out, expected);
}

TEST(GraphicsColours, NearestCgaColour) {
  // Exact colours must give their own number, and others the closest one: F0F060 is off yellow by
  // only 15, 15 and 11, and 101010 is nearer to black than to dark grey.
  struct Case {
    Rgb c;
    int expected;
  } cases[] = {
      {{0xAA, 0x55, 0x00}, 6},  {{0x55, 0x55, 0xFF}, 9}, {{0x10, 0x10, 0x10}, 0},
      {{0xF0, 0xF0, 0x60}, 14}, {{0x55, 0x55, 0x55}, 8}, {{0xAA, 0xAA, 0xAA}, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(NearestCgaColour(c.c), c.expected);
}

// --- the display's picture -------------------------------------------------

TEST(CapturePictureTest, PixelsAndThePaletteRegistersApplied) {
  // The machine is in a text mode after the reset, so the first capture has to come before the
  // mode is set.
  PcReset(Adapter::Vga);
  Picture p;
  EXPECT_EQ(CapturePicture(p), 0) << "a text mode has no picture";
  SetMode(0x12);
  PutPixel(10, 20, 5);
  SetPaletteRegister(5, 0x3F);  // colour 5 shows white now
  ASSERT_EQ(CapturePicture(p), 1);
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 480);
  // The pixel keeps the number 5 although it now shows white: the register's effect is found in
  // the palette, and the pixels stay numbers.
  EXPECT_EQ(p.pixels[20 * 640 + 10], 5);
  EXPECT_TRUE(Near(p.palette[5], Rgb{0xFF, 0xFF, 0xFF}, 0));
  EXPECT_TRUE(Near(p.palette[1], Rgb{0x00, 0x00, 0xAA}, 0));
}

// --- sixel -----------------------------------------------------------------

#if GLY_HAVE_SIXEL
struct Decoded {
  // Size and pixels stay empty when no sequence is found or the decoder refuses it, so a caller
  // sees a failed decoding as a wrong size.
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
};

// The image of a sixel sequence, after the cursor positioning before it.
Decoded DecodeSixel(const std::string& bytes) {
  // A sixel image starts with ESC P, and everything from there on goes to libsixel. The decoder
  // gives one colour number a pixel and a palette of three bytes a colour, which are joined here
  // into plain colours so that tests need not know how the encoder numbered them.
  Decoded d;
  size_t start = bytes.find("\033P");
  if (start == std::string::npos) return d;
  std::string sixel = bytes.substr(start);
  sixel_allocator_t* allocator = nullptr;
  if (SIXEL_FAILED(sixel_allocator_new(&allocator, nullptr, nullptr, nullptr, nullptr))) return d;
  unsigned char* pixels = nullptr;
  unsigned char* palette = nullptr;
  int ncolors = 0;
  SIXELSTATUS status = sixel_decode_raw(reinterpret_cast<unsigned char*>(sixel.data()),
                                        static_cast<int>(sixel.size()), &pixels, &d.width,
                                        &d.height, &palette, &ncolors, allocator);
  if (SIXEL_SUCCEEDED(status)) {
    d.pixels.resize(static_cast<size_t>(d.width) * d.height);
    for (size_t i = 0; i < d.pixels.size(); ++i) {
      int c = pixels[i];
      d.pixels[i] = Rgb{palette[3 * c], palette[3 * c + 1], palette[3 * c + 2]};
    }
  } else {
    d.width = d.height = 0;
  }
  // libsixel took both buffers from this allocator, so they go back to it, and before the last
  // reference to it is dropped. The colours have been copied out by then.
  sixel_allocator_free(allocator, pixels);
  sixel_allocator_free(allocator, palette);
  sixel_allocator_unref(allocator);
  return d;
}

// Sixel gives colours in percent: one step is 2.55.
constexpr int kSixelSlack = 2;

TEST(SixelTest, ExactPaletteColoursAtThePictureSize) {
  Picture p = MakePicture(640, 480);
  p.palette[1] = Rgb{0x55, 0x00, 0xFF};  // a palette register changed
  Fill(p, 0, 0, 320, 480, 1);
  // One pixel wide, on the black half.
  Fill(p, 320, 240, 640, 241, 4);
  Fill(p, 500, 0, 501, 480, 14);
  // This box is 450 x 337 pixels, smaller than the picture, so the one-pixel lines have to survive
  // the shrinking.
  CellBox box = Box(2, 5, 45, 17);
  std::string out;
  std::string error;
  ASSERT_EQ(EncodeSixel(p, box, out, error), 1) << error;
  // Row 2 and column 5 counted from 0 are 3 and 6 in the cursor sequence, which counts from 1.
  EXPECT_EQ(out.rfind("\033[3;6H", 0), 0u) << "placed at the box";
  Decoded d = DecodeSixel(out);
  int width = 0;
  int height = 0;
  PicturePixels(box, width, height);
  ASSERT_EQ(d.width, width);
  ASSERT_EQ(d.height, height);
  std::set<int> line_rows;
  std::set<int> line_cols;
  for (int y = 0; y < d.height; ++y) {
    for (int x = 0; x < d.width; ++x) {
      const Rgb& got = d.pixels[static_cast<size_t>(y) * d.width + x];
      // Only four colours are drawn, so a pixel near none of them would mean that colours were
      // mixed or dithered on the way.
      int colour = -1;
      for (int c : {0, 1, 4, 14}) {
        if (Near(got, p.palette[c], kSixelSlack)) colour = c;
      }
      ASSERT_GE(colour, 0) << x << "," << y << " is no colour of the picture";
      // The left half is colour 1. The check stops a little before the edge, at x < 223 of 450, so
      // that rounding at the border between the halves, near x = 225, does not matter.
      if (2 * x < d.width - 4) {
        ASSERT_EQ(colour, 1) << x << "," << y;
      }
      // Gathers the rows where colour 4 shows and the columns where colour 14 does. One entry in
      // each set means that the line is neither lost nor thickened.
      if (colour == 4) line_rows.insert(y);
      if (colour == 14) line_cols.insert(x);
    }
  }
  EXPECT_EQ(line_rows.size(), 1u) << "the one-pixel line is kept, one pixel high";
  EXPECT_EQ(line_cols.size(), 1u);
}

TEST(SixelTest, EveryModeFillsTheSameFourToThreePicture) {
  // The box decides the size and the mode does not: 64 by 24 cells give 640 x 480 whether the rows
  // must be stretched, as from 200, or squeezed, as from 600.
  struct Mode {
    int width, height;
  } modes[] = {{640, 480}, {640, 350}, {640, 200}, {720, 348}, {800, 600}, {640, 400}};
  CellBox box = Box(0, 8, 64, 24);
  for (const Mode& m : modes) {
    Picture p = MakePicture(m.width, m.height);
    Fill(p, 0, 0, m.width, m.height, 2);
    std::string out;
    std::string error;
    ASSERT_EQ(EncodeSixel(p, box, out, error), 1) << error;
    Decoded d = DecodeSixel(out);
    EXPECT_EQ(d.width, 640) << m.width << "x" << m.height;
    EXPECT_EQ(d.height, 480) << m.width << "x" << m.height;
    EXPECT_TRUE(Near(d.pixels[d.pixels.size() / 2], p.palette[2], kSixelSlack));
  }
}
#endif

// --- kitty -----------------------------------------------------------------

struct KittyChunk {
  // The text before the semicolon holds the settings, and the text after it a piece of the base64
  // data. A command without a semicolon has settings only.
  std::string keys;
  std::string data;
};

// Finds each kitty command, which runs from ESC _ G to ESC \, and skips whatever lies between
// them, such as cursor positioning. The three bytes of the start are cut off, and the search goes
// on after the two bytes of the end. A command without its end stops the search.
std::vector<KittyChunk> KittyChunks(const std::string& bytes) {
  std::vector<KittyChunk> chunks;
  size_t at = 0;
  while ((at = bytes.find("\033_G", at)) != std::string::npos) {
    size_t end = bytes.find("\033\\", at);
    if (end == std::string::npos) break;
    std::string body = bytes.substr(at + 3, end - at - 3);
    size_t semi = body.find(';');
    KittyChunk chunk;
    chunk.keys = body.substr(0, semi);
    if (semi != std::string::npos) chunk.data = body.substr(semi + 1);
    chunks.push_back(chunk);
    at = end + 2;
  }
  return chunks;
}

// Collects six bits a character and gives out a byte as soon as eight are there. "TQ==" is 19 and
// 16, which make 1232 in twelve bits; shifted right by the four left over that is 77, the letter
// M. Padding or a foreign character ends the text. The test for a zero character is needed because
// strchr also finds the end of the digits.
std::vector<uint8_t> FromBase64(const std::string& text) {
  std::vector<uint8_t> out;
  unsigned bits = 0;
  int count = 0;
  for (char ch : text) {
    const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const char* at = std::strchr(digits, ch);
    if (ch == '=' || !at || !ch) break;
    bits = bits << 6 | static_cast<unsigned>(at - digits);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<uint8_t>(bits >> count));
    }
  }
  return out;
}

// The transmitted PNG.
std::vector<uint8_t> KittyPng(const std::string& bytes) {
  // The pieces are joined before decoding, since one image is cut over several commands and the
  // decoder stops at the first padding. Delete commands (a=d) are left out, as they carry no
  // image.
  std::string data;
  for (const KittyChunk& chunk : KittyChunks(bytes)) {
    if (chunk.keys.find("a=d") == std::string::npos) data += chunk.data;
  }
  return FromBase64(data);
}

// The transmitted PNG, decoded.
int DecodeKittyPng(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgb) {
  // libpng's simplified reading goes in a fixed order: the version is set before the header is
  // read, and the wanted format after it. The size of the buffer depends on that format, so it is
  // asked for last; palette colours then arrive as three bytes a pixel.
  std::vector<uint8_t> png = KittyPng(bytes);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return 0;
  image.format = PNG_FORMAT_RGB;
  rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return 0;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return 1;
}

TEST(KittyTest, APngOfTheModeInExactColoursInChunks) {
  Picture p = MakePicture(640, 350);
  p.palette[3] = Rgb{0x55, 0xAA, 0xFF};
  Fill(p, 100, 50, 200, 51, 3);
  Fill(p, 0, 300, 640, 350, 12);
  std::string out;
  std::string error;
  ASSERT_EQ(EncodeKitty(p, Box(1, 8, 64, 24), out, error), 1) << error;
  EXPECT_EQ(out.rfind("\033[2;9H", 0), 0u) << "placed at the box";
  std::vector<KittyChunk> chunks = KittyChunks(out);
  ASSERT_GE(chunks.size(), 1u);
  const std::string& first = chunks.front().keys;
  // The settings ask to send and show at once (a=T), a PNG (f=100), a size of 64 by 24 cells, a
  // cursor that stays where it is (C=1) and no answers from the terminal (q=2). Without the last,
  // replies would arrive among the keys.
  for (const char* key : {"a=T", "f=100", "c=64", "r=24", "C=1", "q=2"}) {
    EXPECT_NE(first.find(key), std::string::npos) << key << " in " << first;
  }
  // The protocol allows at most 4096 characters of data in one command. m=1 says that more
  // follows, so the last piece, and no other, has to say m=0.
  for (size_t i = 0; i < chunks.size(); ++i) {
    EXPECT_LE(chunks[i].data.size(), 4096u);
    bool last = i + 1 == chunks.size();
    EXPECT_NE(chunks[i].keys.find(last ? "m=0" : "m=1"), std::string::npos) << i;
  }
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  ASSERT_EQ(DecodeKittyPng(out, width, height, rgb), 1);
  ASSERT_EQ(width, 640);
  ASSERT_EQ(height, 350);
  // The PNG keeps the size of the mode, 640 x 350, and the terminal does the stretching to the
  // box. Nothing is rescaled or rounded, so each pixel must match exactly.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb& want = p.palette[p.pixels[static_cast<size_t>(y) * width + x]];
      const uint8_t* got = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      ASSERT_TRUE(got[0] == want.r && got[1] == want.g && got[2] == want.b) << x << "," << y;
    }
  }
}

// The header's bit depth and colour type (the first chunk's bytes 8, 9).
void PngHeader(const std::vector<uint8_t>& png, int& bits, int& type) {
  // A PNG starts with 8 bytes of signature, then the header chunk's length and its name at byte
  // 12, so the data begins at 16 and the depth and type are at 24 and 25. With 13 bytes of data
  // and a checksum the header ends at 33. Anything else leaves -1, which matches no expected
  // value.
  bits = type = -1;
  if (png.size() < 33 || std::memcmp(png.data() + 12, "IHDR", 4) != 0) return;
  bits = png[24];
  type = png[25];
}

// Whatever the screen, the palette PNG shows each pixel in exactly the
// colour of its number, in the fewest bits that number the colours up to
// the highest used.
TEST(KittyTest, APalettePngOfEveryScreenDecodesToItsColours) {
  std::vector<std::pair<std::string, Picture>> pictures;
  for (const Screen& screen : kScreens) pictures.emplace_back(screen.name, DrawScreen(screen));
  // The loop above left the machine on the last screen, so the first one is drawn again before its
  // registers are changed. The registers act on the machine and not on a captured picture, hence
  // the second capture.
  Picture changed = DrawScreen(kScreens[0]);
  SetPaletteRegister(3, 0x3F);  // two numbers show the same white
  SetPaletteRegister(9, 0x07);
  ASSERT_EQ(CapturePicture(changed), 1);
  pictures.emplace_back("palette registers changed", changed);
  Picture blank = MakePicture(37, 5);  // colour 0 only, rows of no whole byte
  pictures.emplace_back("blank", blank);
  Picture odd = MakePicture(13, 7);
  for (size_t i = 0; i < odd.pixels.size(); ++i) odd.pixels[i] = static_cast<uint8_t>(i * 7 % 16);
  pictures.emplace_back("odd width", odd);
  Picture three = MakePicture(21, 3);
  for (size_t i = 0; i < three.pixels.size(); ++i) three.pixels[i] = static_cast<uint8_t>(i % 3);
  pictures.emplace_back("three colours", three);
  Picture high = MakePicture(16, 4);  // numbers past 15 are their low four bits
  for (size_t i = 0; i < high.pixels.size(); ++i) high.pixels[i] = static_cast<uint8_t>(i * 5);
  pictures.emplace_back("numbers past 15", high);
  for (const auto& [name, p] : pictures) {
    SCOPED_TRACE(name);
    std::string out;
    std::string error;
    ASSERT_EQ(EncodeKitty(p, Box(1, 8, 64, 24), out, error), 1) << error;
    int highest = 0;
    // The depth follows from the highest number used and not from how many are used: a picture of
    // 0 and 2 alone would need two bits. Only the low four bits of a pixel count as its colour.
    for (uint8_t pixel : p.pixels) highest = std::max(highest, pixel & 15);
    int bits = 0;
    int type = 0;
    PngHeader(KittyPng(out), bits, type);
    EXPECT_EQ(type, 3) << "a palette PNG";
    EXPECT_EQ(bits, highest < 2 ? 1 : highest < 4 ? 2 : 4) << "highest colour " << highest;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    ASSERT_EQ(DecodeKittyPng(out, width, height, rgb), 1);
    ASSERT_EQ(width, p.width);
    ASSERT_EQ(height, p.height);
    for (size_t i = 0; i < p.pixels.size(); ++i) {
      const Rgb& want = p.palette[p.pixels[i] & 15];
      ASSERT_TRUE(rgb[3 * i] == want.r && rgb[3 * i + 1] == want.g && rgb[3 * i + 2] == want.b)
          << "pixel " << i % p.width << "," << i / p.width;
    }
  }
}

TEST(KittyTest, PixelsAreSentOnlyWhenTheyChange) {
  Picture p = MakePicture(640, 480);
  Fill(p, 10, 10, 600, 11, 7);
  // Remembers between frames what the terminal holds. The calls below share it and build on each
  // other, so their order matters.
  ShownPicture shown;
  std::string out;
  std::string error;
  CellBox box = Box(0, 8, 64, 24);
  ASSERT_EQ(BuildFrame(GraphicsForm::Kitty, p, box, 256, shown, out, error), 1) << error;
  EXPECT_NE(out.find("a=T"), std::string::npos);

  ASSERT_EQ(BuildFrame(GraphicsForm::Kitty, p, box, 256, shown, out, error), 1);
  EXPECT_EQ(out, "") << "nothing changed";

  // Same pixels in another box: the image is placed again by a short command (a=p) with the new
  // size in cells, and the data is not sent a second time.
  CellBox moved = Box(0, 12, 75, 28);
  ASSERT_EQ(BuildFrame(GraphicsForm::Kitty, p, moved, 256, shown, out, error), 1);
  EXPECT_EQ(out.find("a=T"), std::string::npos) << "the terminal has the pixels";
  EXPECT_NE(out.find("a=p"), std::string::npos);
  EXPECT_NE(out.find("c=75,r=28"), std::string::npos);

  p.pixels[5] = 9;
  ASSERT_EQ(BuildFrame(GraphicsForm::Kitty, p, moved, 256, shown, out, error), 1);
  EXPECT_NE(out.find("a=d,d=I"), std::string::npos) << "the old pixels are freed";
  EXPECT_NE(out.find("a=T"), std::string::npos);

  // Off the screen: the placement goes; the pixels too when leaving.
  std::string clear = ClearPicture(shown, 100, 30, true, "\033[0m");
  EXPECT_NE(clear.find("a=d,d=I"), std::string::npos);
  EXPECT_FALSE(shown.valid);
  ASSERT_EQ(BuildFrame(GraphicsForm::Kitty, p, moved, 256, shown, out, error), 1);
  EXPECT_NE(out.find("a=T"), std::string::npos) << "sent again after being deleted";
}

// --- symbols ---------------------------------------------------------------

#if GLY_HAVE_CHAFA
struct SymbolRow {
  // As sent, counted from 1; -1 when the positioning could not be read.
  int row = -1;
  int col = -1;
  std::vector<char32_t> cells;
  std::vector<std::string> sgr;  // the colour settings in the row
};

// The rows of the symbol form: each begins with its cursor positioning.
std::vector<SymbolRow> SymbolRows(const std::string& bytes) {
  // Reads the bytes in one pass. A sequence ending in H opens a row, one ending in m is noted in
  // the row it stands in, and others are skipped. Characters before the first positioning belong
  // to no row and are dropped.
  std::vector<SymbolRow> rows;
  size_t i = 0;
  while (i < bytes.size()) {
    unsigned char ch = static_cast<unsigned char>(bytes[i]);
    if (ch == 0x1B && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      size_t j = i + 2;
      while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
      std::string params = bytes.substr(i + 2, j - i - 2);
      if (j < bytes.size() && bytes[j] == 'H') {
        SymbolRow row;
        std::sscanf(params.c_str(), "%d;%d", &row.row, &row.col);
        rows.push_back(row);
      } else if (j < bytes.size() && bytes[j] == 'm' && !rows.empty()) {
        rows.back().sgr.push_back(params);
      }
      i = j + 1;
      continue;
    }
    // The first byte of a UTF-8 character tells its length, and its low bits begin the value; each
    // further byte adds six bits. The full block, E2 96 88, has length 3 and starts with 2, which
    // becomes 2 * 64 + 22 = 150 and then 150 * 64 + 8 = 9608, or 2588 in hexadecimal.
    int length = ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
    char32_t u = length == 1 ? ch : ch & (0x7F >> length);
    for (int k = 1; k < length && i + k < bytes.size(); ++k) u = u << 6 | (bytes[i + k] & 0x3F);
    if (!rows.empty()) rows.back().cells.push_back(u);
    i += static_cast<size_t>(length);
  }
  return rows;
}

// The numbers of SGR parameters ("38;2;1;2;3").
std::vector<int> SgrNumbers(const std::string& params) {
  // An empty field counts as 0, and an empty text gives a single 0, because the loop runs once
  // even at length 0. That is how a terminal reads ESC [ m: as a reset.
  std::vector<int> numbers;
  for (size_t at = 0; at <= params.size();) {
    size_t semi = params.find(';', at);
    if (semi == std::string::npos) semi = params.size();
    numbers.push_back(std::atoi(params.substr(at, semi - at).c_str()));
    at = semi + 1;
  }
  return numbers;
}

// The direct colours named in SGR parameters (38;2;r;g;b and 48;2;r;g;b).
std::vector<Rgb> DirectColours(const std::string& params) {
  std::vector<int> numbers = SgrNumbers(params);
  std::vector<Rgb> colours;
  for (size_t k = 0; k + 4 < numbers.size(); ++k) {
    if ((numbers[k] == 38 || numbers[k] == 48) && numbers[k + 1] == 2) {
      colours.push_back(Rgb{static_cast<uint8_t>(numbers[k + 2]),
                            static_cast<uint8_t>(numbers[k + 3]),
                            static_cast<uint8_t>(numbers[k + 4])});
      // Steps over the mode and the three channels, so that a channel which happens to be 38 or 48
      // is not taken for the start of another colour.
      k += 4;
    }
  }
  return colours;
}

// Each test gets a freshly drawn picture: a blue area on the left, a thin line across, a thin line
// down and a red block at the lower right, on black. Colour 2 is changed to one that no CGA table
// holds, so an encoder using fixed colours would be caught.
class SymbolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    picture_ = MakePicture(640, 480);
    picture_.palette[2] = Rgb{0x55, 0xAA, 0x00};
    Fill(picture_, 0, 0, 160, 480, 1);
    Fill(picture_, 160, 100, 640, 102, 2);
    Fill(picture_, 400, 0, 403, 480, 14);
    Fill(picture_, 500, 300, 640, 480, 12);
  }
  Picture picture_;
};

TEST_F(SymbolsTest, OneCharacterForEachCellOfTheBox) {
  struct Case {
    int top, left, cols, rows;
  } cases[] = {{0, 8, 64, 24}, {3, 0, 20, 7}, {0, 12, 75, 28}, {1, 1, 1, 1}};
  for (const Case& c : cases) {
    std::string out;
    std::string error;
    ASSERT_EQ(EncodeSymbols(picture_, Box(c.top, c.left, c.cols, c.rows), 1 << 24, out, error), 1)
        << error;
    std::vector<SymbolRow> rows = SymbolRows(out);
    // Each row must be positioned by itself, and as many characters as the box has columns must
    // follow, whatever the size of the box, down to a single cell.
    ASSERT_EQ(rows.size(), static_cast<size_t>(c.rows)) << c.cols << "x" << c.rows;
    for (int r = 0; r < c.rows; ++r) {
      EXPECT_EQ(rows[r].row, c.top + r + 1);
      EXPECT_EQ(rows[r].col, c.left + 1);
      EXPECT_EQ(rows[r].cells.size(), static_cast<size_t>(c.cols)) << "row " << r;
    }
  }
}

TEST_F(SymbolsTest, DirectColoursAreThePalettesOwn) {
  std::string out;
  std::string error;
  ASSERT_EQ(EncodeSymbols(picture_, Box(0, 8, 64, 24), 1 << 24, out, error), 1) << error;
  std::set<int> used;
  for (const SymbolRow& row : SymbolRows(out)) {
    for (const std::string& params : row.sgr) {
      for (const Rgb& c : DirectColours(params)) {
        // The slack is 0: a direct colour must be exactly one of the palette's, so an average
        // taken over a cell fails here. The colours found are gathered to check afterwards that
        // each of the four drawn appears somewhere.
        int found = -1;
        for (int k = 0; k < 16; ++k) {
          if (Near(c, picture_.palette[k], 0)) found = k;
        }
        EXPECT_GE(found, 0) << "colour " << int(c.r) << "," << int(c.g) << "," << int(c.b);
        used.insert(found);
      }
    }
  }
  for (int colour : {1, 2, 14, 12}) EXPECT_TRUE(used.count(colour)) << "colour " << colour;
}

TEST_F(SymbolsTest, SixteenColourTerminalsGetSixteenColourSequences) {
  std::string out;
  std::string error;
  ASSERT_EQ(EncodeSymbols(picture_, Box(0, 8, 64, 24), 16, out, error), 1) << error;
  // Neither direct colours nor the 256-colour form for the ink may appear. 44 sets a blue ground,
  // which the cells wholly inside the blue area need.
  EXPECT_EQ(out.find("38;2;"), std::string::npos);
  EXPECT_EQ(out.find("48;2;"), std::string::npos);
  EXPECT_EQ(out.find("38;5;"), std::string::npos);
  EXPECT_NE(out.find("44"), std::string::npos) << "the blue ground";
}

// What a terminal shows in its cells after the symbol form's bytes: the
// cursor positioning, the colour settings the form uses, and UTF-8
// characters one cell wide. Anything else fails the test.
struct ModelCell {
  char32_t code = 0;  // 0: never written
  std::string fg;     // "": the terminal's own; "i5": colour number 5; "#AA5500"
  std::string bg;
  bool inverse = false;
  // Compares the code, both colours and the inverse flag as they were set. Two cells that look
  // alike by different means, one inverse and one with its colours exchanged, count as different.
  bool operator==(const ModelCell&) const = default;
};

// A small terminal that plays back the encoder's bytes. Cells, pen and cursor stay from one Feed
// to the next, so a frame that writes a few cells can be fed over an earlier one and the whole
// result compared with a frame drawn from nothing. At, which reads a cell, does not check its
// range.
class TerminalModel {
 public:
  TerminalModel(int cols, int rows)
      : cols_(cols), rows_(rows), cells_(static_cast<size_t>(cols) * rows) {}

  // The bytes of one frame: how many cells they wrote.
  int Feed(const std::string& bytes) {
    // Counts each character written, also when it repeats what the cell already shows, so the
    // tests can tell how much a frame sent. On bytes it cannot follow it records a failure and
    // returns the count so far.
    int written = 0;
    size_t i = 0;
    while (i < bytes.size()) {
      unsigned char ch = static_cast<unsigned char>(bytes[i]);
      if (ch == 0x1B) {
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
          ADD_FAILURE() << "not a CSI at byte " << i;
          return written;
        }
        size_t j = i + 2;
        while (j < bytes.size() && ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';')) ++j;
        if (j >= bytes.size()) {
          ADD_FAILURE() << "a sequence cut short";
          return written;
        }
        std::vector<int> params = Numbers(bytes.substr(i + 2, j - i - 2));
        if (bytes[j] == 'H') {
          // Positions count from 1, and a missing or zero parameter means 1; the model counts from
          // 0.
          row_ = (params.size() > 0 && params[0] > 0 ? params[0] : 1) - 1;
          col_ = (params.size() > 1 && params[1] > 0 ? params[1] : 1) - 1;
        } else if (bytes[j] == 'm') {
          Sgr(params);
        } else {
          ADD_FAILURE() << "an unknown sequence ending in " << bytes[j];
        }
        i = j + 1;
        continue;
      }
      // Line ends are refused too: the box may start at any column, so each row has to be reached
      // by positioning.
      if (ch < 0x20) {
        ADD_FAILURE() << "control character " << int(ch) << " at byte " << i;
        return written;
      }
      int length = ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
      char32_t u = length == 1 ? ch : ch & (0x7F >> length);
      for (int k = 1; k < length && i + k < bytes.size(); ++k) u = u << 6 | (bytes[i + k] & 0x3F);
      i += static_cast<size_t>(length);
      // Checked before writing and not after moving, so a row may fill the last column and leave
      // the cursor just past it. The model does not wrap; one character more is a failure.
      if (row_ < 0 || row_ >= rows_ || col_ < 0 || col_ >= cols_) {
        ADD_FAILURE() << "a character outside the screen at " << col_ << "," << row_;
        return written;
      }
      ModelCell& cell = cells_[static_cast<size_t>(row_) * cols_ + col_];
      // The pen supplies the colours and the inverse flag; its own code stays 0, so the character
      // is put in afterwards.
      cell = pen_;
      cell.code = u;
      ++col_;
      ++written;
    }
    return written;
  }

  const ModelCell& At(int col, int row) const {
    return cells_[static_cast<size_t>(row) * cols_ + col];
  }

 private:
  static std::vector<int> Numbers(const std::string& params) { return SgrNumbers(params); }

  void Sgr(const std::vector<int>& p) {
    // Parameters are worked through from left to right, and a later one overrides an earlier one.
    // The short colour settings and the form 38;5;n give the same name for the same number: 31 and
    // 38;5;1 are both "i1", and 93 is "i11".
    for (size_t k = 0; k < p.size(); ++k) {
      int n = p[k];
      if (n == 0) {
        pen_ = ModelCell{};
      } else if (n == 7 || n == 27) {
        pen_.inverse = n == 7;
      } else if (n >= 30 && n <= 37) {
        pen_.fg = "i" + std::to_string(n - 30);
      } else if (n >= 90 && n <= 97) {
        pen_.fg = "i" + std::to_string(n - 90 + 8);
      } else if (n >= 40 && n <= 47) {
        pen_.bg = "i" + std::to_string(n - 40);
      } else if (n >= 100 && n <= 107) {
        pen_.bg = "i" + std::to_string(n - 100 + 8);
      } else if (n == 39 || n == 49) {
        (n == 39 ? pen_.fg : pen_.bg).clear();
      } else if ((n == 38 || n == 48) && k + 2 < p.size() && p[k + 1] == 5) {
        (n == 38 ? pen_.fg : pen_.bg) = "i" + std::to_string(p[k + 2]);
        k += 2;
      } else if ((n == 38 || n == 48) && k + 4 < p.size() && p[k + 1] == 2) {
        // Holds the hash, six digits and the final zero. The masks keep each channel to two
        // digits.
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", p[k + 2] & 0xFF, p[k + 3] & 0xFF,
                      p[k + 4] & 0xFF);
        (n == 38 ? pen_.fg : pen_.bg) = hex;
        k += 4;
      } else {
        ADD_FAILURE() << "an unknown SGR parameter " << n;
      }
    }
  }

  int cols_;
  int rows_;
  std::vector<ModelCell> cells_;
  // The settings in force for the next character, kept until a reset or another setting.
  ModelCell pen_;
  int row_ = 0;
  int col_ = 0;
};

// The cells of `box` that two models show differently, the first few named.
int DifferentCells(const TerminalModel& a, const TerminalModel& b, const CellBox& box,
                   std::string& named) {
  // Counts all the differences but describes only the first three, so a wholly wrong frame gives a
  // readable message. Cells outside the box are not looked at, and the box must lie within both
  // models.
  int count = 0;
  for (int row = box.top; row < box.top + box.rows; ++row) {
    for (int col = box.left; col < box.left + box.cols; ++col) {
      const ModelCell& x = a.At(col, row);
      const ModelCell& y = b.At(col, row);
      if (x == y) continue;
      if (++count <= 3) {
        // A string first: GCC 12 at -O3 warns falsely on "literal" + std::string.
        named += std::string(" ") + std::to_string(col) + "," + std::to_string(row) + ": U+" +
                 std::to_string(static_cast<unsigned>(x.code)) + " " + x.fg + "/" + x.bg +
                 " against U+" + std::to_string(static_cast<unsigned>(y.code)) + " " + y.fg + "/" +
                 y.bg;
      }
    }
  }
  return count;
}

// The symbols as one chafa canvas of the whole box gives them, the colours
// of each cell put back as the encoder does: what the encoder showed before
// it worked cell by cell, and must show still.
std::string WholeCanvasSymbols(const Picture& picture, const CellBox& box, int colours) {
  // Allows block symbols and blanks, then takes away wide, inverted and badly supported ones. The
  // removal has to come second, since some blocks carry those tags as well.
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(
      symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
  chafa_symbol_map_remove_by_tags(
      symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_WIDE | CHAFA_SYMBOL_TAG_INVERTED |
                                            CHAFA_SYMBOL_TAG_BAD));
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, box.cols, box.rows);
  // More than 256 colours means direct ones. With 256, chafa is given the 240 that come after the
  // first sixteen, because terminals let their users redefine those sixteen.
  chafa_canvas_config_set_canvas_mode(config, colours > 256    ? CHAFA_CANVAS_MODE_TRUECOLOR
                                              : colours == 256 ? CHAFA_CANVAS_MODE_INDEXED_240
                                                               : CHAFA_CANVAS_MODE_INDEXED_16);
  chafa_canvas_config_set_symbol_map(config, symbols);
  // Preprocessing and dithering would both alter the colours before the symbols are chosen, and a
  // cell would no longer hold just the picture's own.
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
  chafa_symbol_map_unref(symbols);

  // The picture is first brought down to two by four dots a cell, which keeps thin lines, and then
  // enlarged to the eight by eight pixels that chafa matches symbols against. A box of 64 by 24
  // gives 128 x 96 dots and 512 x 192 pixels, and each dot becomes a block 4 wide and 2 high, so
  // every edge lies on a dot's border.
  Picture dots;
  dots.width = box.cols * 2;
  dots.height = box.rows * 4;
  ScalePixels(picture, dots.width, dots.height, dots.pixels);
  std::vector<uint8_t> pixels;
  ScalePixels(dots, box.cols * 8, box.rows * 8, pixels);
  std::vector<uint8_t> rgb;
  for (uint8_t c : pixels) {
    rgb.push_back(picture.palette[c].r);
    rgb.push_back(picture.palette[c].g);
    rgb.push_back(picture.palette[c].b);
  }
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb.data(), box.cols * 8, box.rows * 8,
                               box.cols * 8 * 3);
  auto packed = [](const Rgb& c) { return static_cast<gint>(c.r << 16 | c.g << 8 | c.b); };
  auto distance = [](gint p, const Rgb& c) {
    long dr = ((p >> 16) & 0xFF) - c.r;
    long dg = ((p >> 8) & 0xFF) - c.g;
    long db = (p & 0xFF) - c.b;
    return dr * dr + dg * dg + db * db;
  };
  for (int row = 0; row < box.rows; ++row) {
    for (int col = 0; col < box.cols; ++col) {
      // Counts the colours among the cell's eight dots. The commonest becomes the ground and the
      // next the ink; a tie goes to the lower number, since only a larger count replaces the
      // choice. Five dots of 0 and three of 14 give ground 0 and ink 14. With one colour in the
      // cell, ink stays equal to ground.
      int counts[16] = {};
      for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 2; ++x) {
          ++counts[dots.pixels[static_cast<size_t>(row * 4 + y) * dots.width + col * 2 + x]];
        }
      }
      int ground = 0;
      for (int c = 1; c < 16; ++c) {
        if (counts[c] > counts[ground]) ground = c;
      }
      int ink = ground;
      for (int c = 0, best = 0; c < 16; ++c) {
        if (c != ground && counts[c] > best) {
          best = counts[c];
          ink = c;
        }
      }
      const Rgb& g = picture.palette[ground];
      const Rgb& k = picture.palette[ink];
      if (ground == ink) {
        // A cell of one colour becomes a blank in that colour, whichever symbol chafa chose, so
        // that there is one way to show it.
        chafa_canvas_set_char_at(canvas, col, row, ' ');
        chafa_canvas_set_colors_at(canvas, col, row, packed(g), packed(g));
        continue;
      }
      gint fg = 0;
      gint bg = 0;
      chafa_canvas_get_colors_at(canvas, col, row, &fg, &bg);
      // Of a blank or a full block only the colour shown.
      gunichar code = chafa_canvas_get_char_at(canvas, col, row);
      // chafa decides which of the two colours is the foreground, so both ways round are measured
      // against its own choice and the closer one is kept. If chafa put black in front of yellow
      // where the ink is yellow, swapping costs nothing and keeping costs much, so the ground goes
      // in front and the shape stays the right way round.
      long keep = distance(fg, k) + distance(bg, g);
      long swap = distance(fg, g) + distance(bg, k);
      if (code == ' ') {
        keep = distance(bg, g);
        swap = distance(bg, k);
      } else if (code == 0x2588) {
        keep = distance(fg, k);
        swap = distance(fg, g);
      }
      if (keep <= swap) {
        chafa_canvas_set_colors_at(canvas, col, row, packed(k), packed(g));
      } else {
        chafa_canvas_set_colors_at(canvas, col, row, packed(g), packed(k));
      }
    }
  }
  // The fallback description gives the common sequences, so the result does not depend on the
  // terminal the tests run in.
  ChafaTermInfo* info = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
  GString* text = chafa_canvas_print(canvas, info);
  chafa_term_info_unref(info);
  std::string out;
  size_t start = 0;
  // chafa parts its rows with line ends. They are taken out and each row is positioned in the box
  // instead, as the model accepts no control characters.
  for (int row = 0; row < box.rows && start <= text->len; ++row) {
    size_t end = start;
    while (end < text->len && text->str[end] != '\n') ++end;
    out += CursorTo(box.top + row, box.left);
    out.append(text->str + start, end - start);
    start = end + 1;
  }
  out += "\033[0m";
  g_string_free(text, TRUE);
  chafa_canvas_unref(canvas);
  return out;
}

// One number for each canvas mode that the function above chooses between.
constexpr int kSymbolColours[] = {16, 256, 1 << 24};

// chafa sees each different cell once, on a canvas of its own: the screen
// shows what one canvas of the whole box gives, cell for cell.
TEST(SymbolCellsTest, TheCellsAreThoseOfOneWholeCanvas) {
  std::vector<std::pair<std::string, Picture>> pictures;
  for (const Screen& screen : kScreens) pictures.emplace_back(screen.name, DrawScreen(screen));
  Picture noise = MakePicture(640, 480);
  // A fixed start makes the same noise on each run. The bits from 16 up are used because the
  // lowest bits of such a generator repeat after a few steps.
  uint32_t seed = 12345;
  for (uint8_t& pixel : noise.pixels) {
    seed = seed * 1103515245u + 12345u;
    pixel = static_cast<uint8_t>(seed >> 16 & 15);
  }
  // More different cells than one of the encoder's canvases holds.
  pictures.emplace_back("noise", noise);
  Picture strange = MakePicture(640, 480);
  for (int c = 0; c < 16; ++c) {
    strange.palette[c] = Rgb{static_cast<uint8_t>(c * 17), static_cast<uint8_t>(255 - c * 9),
                             static_cast<uint8_t>(c * c)};
  }
  Fill(strange, 0, 0, 320, 480, 3);
  Fill(strange, 100, 100, 101, 400, 12);
  Fill(strange, 0, 200, 640, 203, 7);
  pictures.emplace_back("colours of no adapter", strange);
  // The large box ends at column 110 and row 58, inside the models of 120 by 60 below. The last
  // box tests a single cell.
  const CellBox boxes[] = {Box(0, 8, 64, 24), Box(2, 3, 107, 56), Box(0, 0, 1, 1)};
  for (const auto& [name, picture] : pictures) {
    for (int colours : kSymbolColours) {
      for (const CellBox& box : boxes) {
        SCOPED_TRACE(name + ", " + std::to_string(colours) + " colours, " +
                     std::to_string(box.cols) + "x" + std::to_string(box.rows));
        std::string out;
        std::string error;
        ASSERT_EQ(EncodeSymbols(picture, box, colours, out, error), 1) << error;
        TerminalModel got(120, 60);
        EXPECT_EQ(got.Feed(out), box.cols * box.rows) << "each cell once";
        TerminalModel want(120, 60);
        want.Feed(WholeCanvasSymbols(picture, box, colours));
        std::string named;
        EXPECT_EQ(DifferentCells(got, want, box, named), 0) << named;
      }
    }
  }
}

// A frame writes the cells that changed; the screen then shows what a
// frame drawn from nothing shows.
TEST(SymbolCellsTest, AFrameWritesOnlyTheCellsThatChanged) {
  // Each arm is 81 pixels long and one thick. With cells of 10 by 20 pixels, the arms at (200,
  // 200) cross 9 cells of a row and 5 of a column, 13 in all, well under the 60 allowed to a step.
  auto cross = [](Picture& p, int x, int y, uint8_t colour) {
    Fill(p, x - 40, y, x + 41, y + 1, colour);
    Fill(p, x, y - 40, x + 1, y + 41, colour);
  };
  struct Step {
    const char* what;
    std::function<void(Picture&)> change;
    // An upper bound and not the exact count. With 0 the frame must be empty altogether, without
    // even a positioning or a reset; otherwise it has to write something.
    int most_cells;  // that it may write
  } steps[] = {
      {"the first frame", [](Picture&) {}, 64 * 24},
      {"nothing changed", [](Picture&) {}, 0},
      {"the cross drawn", [&](Picture& p) { cross(p, 200, 200, 15); }, 60},
      {"the cross moved",
       [&](Picture& p) {
         // The old cross is painted over in the ground colour and the new one drawn, so the cells
         // of both places may be written, hence twice the bound.
         cross(p, 200, 200, 0);
         cross(p, 260, 180, 15);
       },
       120},
      {"a colour drawn nowhere changed",
       [](Picture& p) {
         p.palette[13] = Rgb{1, 2, 3};
       },
       0},
      {"a colour drawn changed",
       [](Picture& p) {
         p.palette[14] = Rgb{0x00, 0xAA, 0x00};
       },
       64 * 24},
      {"a pixel under one cell", [](Picture& p) { Fill(p, 600, 30, 601, 31, 12); }, 1},
      {"a band filled", [](Picture& p) { Fill(p, 0, 240, 640, 300, 4); }, 64 * 4},
      {"the cross taken away", [&](Picture& p) { cross(p, 260, 180, 0); }, 60},
  };
  for (int colours : kSymbolColours) {
    SCOPED_TRACE(std::to_string(colours) + " colours");
    Picture picture = MakePicture(640, 480);
    Fill(picture, 0, 0, 160, 480, 1);
    Fill(picture, 400, 0, 403, 480, 14);
    Fill(picture, 500, 300, 640, 480, 12);
    CellBox box = Box(1, 8, 64, 24);
    // Picture, memory and screen go through all the steps together, so each step starts from what
    // the one before left. Adding or moving a step changes what the later ones see.
    ShownPicture shown;
    TerminalModel screen(100, 30);
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      step.change(picture);
      std::string out;
      std::string error;
      ASSERT_EQ(BuildFrame(GraphicsForm::Symbols, picture, box, colours, shown, out, error), 1)
          << error;
      int written = screen.Feed(out);
      EXPECT_LE(written, step.most_cells);
      if (step.most_cells == 0) {
        EXPECT_EQ(out, "");
      } else {
        EXPECT_GT(written, 0);
      }
      std::string full;
      // Made without the memory of earlier frames, so it shows what the cells ought to be now. A
      // changed cell that the frame missed appears as a difference, even if the frame that missed
      // it was several steps back.
      ASSERT_EQ(EncodeSymbols(picture, box, colours, full, error), 1) << error;
      TerminalModel want(100, 30);
      want.Feed(full);
      std::string named;
      EXPECT_EQ(DifferentCells(screen, want, box, named), 0) << named;
    }
  }
}

// After a clear, a resume, or a change of the box, the picture's size or
// the colours, the terminal's cells are not known: every cell is written.
TEST(SymbolCellsTest, EveryCellAfterAClearOrAChangeOfShape) {
  struct Case {
    const char* what;
    // May alter anything the next frame depends on: the memory, the picture, the box or the number
    // of colours.
    std::function<void(ShownPicture&, Picture&, CellBox&, int&)> change;
  } cases[] = {
      {"the screen was cleared",
       [](ShownPicture& s, Picture&, CellBox&, int&) { ForgetPicture(s); }},
      {"the picture was taken off",
       [](ShownPicture& s, Picture&, CellBox&, int&) { ClearPicture(s, 100, 40, false, ""); }},
      {"another box", [](ShownPicture&, Picture&, CellBox& b, int&) { b = Box(2, 10, 60, 22); }},
      {"a box moved", [](ShownPicture&, Picture&, CellBox& b, int&) { b.left += 1; }},
      {"another mode",
       [](ShownPicture&, Picture& p, CellBox&, int&) {
         // The box stays the same and only the picture's size changes, so a comparison of boxes
         // alone would not notice it.
         Picture other = MakePicture(640, 350);
         Fill(other, 0, 0, 160, 350, 1);
         p = other;
       }},
      {"other colours", [](ShownPicture&, Picture&, CellBox&, int& c) { c = 16; }},
      {"another form first",
       [](ShownPicture& s, Picture& p, CellBox& b, int& c) {
         // The kitty frame leaves the memory describing an image, so the symbols that follow
         // cannot rely on the cells written before it.
         std::string out;
         std::string error;
         BuildFrame(GraphicsForm::Kitty, p, b, c, s, out, error);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture picture = MakePicture(640, 480);
    Fill(picture, 0, 0, 160, 480, 1);
    Fill(picture, 400, 0, 403, 480, 14);
    CellBox box = Box(1, 8, 64, 24);
    int colours = 1 << 24;
    ShownPicture shown;
    std::string out;
    std::string error;
    ASSERT_EQ(BuildFrame(GraphicsForm::Symbols, picture, box, colours, shown, out, error), 1);
    c.change(shown, picture, box, colours);
    ASSERT_EQ(BuildFrame(GraphicsForm::Symbols, picture, box, colours, shown, out, error), 1);
    // A new model, as only the second frame is counted. It has to write each cell of the box as it
    // stands after the change.
    TerminalModel screen(100, 40);
    EXPECT_EQ(screen.Feed(out), box.cols * box.rows);
  }
}
#endif

// --- every form: nothing when nothing changed ------------------------------

TEST(FramesTest, AnUnchangedFrameSendsNoBytes) {
  for (GraphicsForm form : {GraphicsForm::Sixel, GraphicsForm::Kitty, GraphicsForm::Symbols}) {
    // Sixel and symbols depend on libraries that a build may lack; those forms are passed over.
    if (!GraphicsFormBuilt(form)) continue;
    SCOPED_TRACE(GraphicsFormName(form));
    Picture p = MakePicture(640, 480);
    Fill(p, 20, 20, 300, 22, 11);
    ShownPicture shown;
    CellBox box = Box(0, 8, 64, 24);
    std::string out;
    std::string error;
    ASSERT_EQ(BuildFrame(form, p, box, 256, shown, out, error), 1) << error;
    EXPECT_FALSE(out.empty());
    ASSERT_EQ(BuildFrame(form, p, box, 256, shown, out, error), 1);
    EXPECT_TRUE(out.empty());
    // The pixels keep their numbers here, so comparing those alone would miss the change. Colour
    // 11 is one that is drawn.
    p.palette[11] = Rgb{0xFF, 0x00, 0x00};
    ASSERT_EQ(BuildFrame(form, p, box, 256, shown, out, error), 1);
    EXPECT_FALSE(out.empty()) << "a palette change is a change";
    ForgetPicture(shown);
    ASSERT_EQ(BuildFrame(form, p, box, 256, shown, out, error), 1);
    EXPECT_FALSE(out.empty()) << "the screen was cleared: all again";
  }
}

TEST(FramesTest, ClearingWritesBlanksOverTheBoxOnTheScreen) {
  // The second terminal has become smaller than the box: from column 8 only 70 - 8 = 62 columns
  // are left, and 20 of the 24 rows. The blanks must stop there, or they would run over the edge.
  struct Case {
    int term_cols, term_rows, rows, blanks;
  } cases[] = {{80, 25, 24, 64}, {70, 20, 20, 62}};
  for (const Case& c : cases) {
    // Filled in by hand, so that clearing is tested without an encoder and also in builds without
    // sixel.
    ShownPicture shown;
    shown.valid = true;
    shown.form = GraphicsForm::Sixel;
    shown.box = Box(0, 8, 64, 24);
    std::string out = ClearPicture(shown, c.term_cols, c.term_rows, true, "\033[0;37;40m");
    EXPECT_FALSE(shown.valid);
    std::vector<std::string> lines;
    // Gathers the text behind each cursor positioning. A sequence whose m comes before the next H
    // is a colour setting and is skipped, so each entry is the blanks of one row.
    for (size_t at = out.find("\033["); at != std::string::npos; at = out.find("\033[", at + 1)) {
      size_t h = out.find('H', at);
      if (h == std::string::npos || out.find('m', at) < h) continue;
      size_t next = out.find('\033', h);
      lines.push_back(out.substr(h + 1, next == std::string::npos ? next : next - h - 1));
    }
    ASSERT_EQ(lines.size(), static_cast<size_t>(c.rows)) << c.term_cols << "x" << c.term_rows;
    for (const std::string& line : lines) EXPECT_EQ(line, std::string(c.blanks, ' '));
    EXPECT_EQ(out.find("_G"), std::string::npos) << "no kitty image to delete";
    // In the display's black, never the terminal's own background: the
    // look comes before the first blank and nothing resets it after.
    size_t look = out.find("\033[0;37;40m");
    ASSERT_NE(look, std::string::npos);
    EXPECT_LT(look, out.find(' '));
    EXPECT_EQ(out.find("\033[0m"), std::string::npos);
    EXPECT_EQ(out.find("\033[m"), std::string::npos);
  }
}

// --- the terminal's answers and the choice of form -------------------------

TEST(TerminalRepliesTest, AnswersAreTakenOutOfTheKeys) {
  // In the device attributes the parameter 4 means sixel. The cell size comes as height and then
  // width, so 6;20;10 is a cell 10 wide and 20 high. Everything else goes on as keys in its order,
  // including an answer cut short, whose end may still arrive, and a report of another kind that
  // was not asked for.
  struct Case {
    const char* bytes;
    bool attributes, sixel;
    int cell_width, cell_height;
    const char* rest;
  } cases[] = {
      {"\033[?64;1;2;4;6;9;15;18;21;22c", true, true, 0, 0, ""},
      {"\033[?62;1;2;6c", true, false, 0, 0, ""},
      {"\033[?1;2c", true, false, 0, 0, ""},
      {"\033[6;20;10t\033[?65;4c", true, true, 10, 20, ""},
      {"a\033[A\033[?62;4cb", true, true, 0, 0, "a\033[Ab"},
      {"\033[?62;4", false, false, 0, 0, "\033[?62;4"},
      {"\033[4;600;800t\033[?6c", true, false, 0, 0, "\033[4;600;800t"},
      {"\033[11~x", false, false, 0, 0, "\033[11~x"},
  };
  for (const Case& c : cases) {
    TerminalReplies replies;
    std::string rest;
    TakeReplies(c.bytes, replies, rest);
    // Leaves out the first byte, for most cases the escape character, so that a failure message
    // does not send a sequence to the terminal it is printed on.
    std::string shown = c.bytes + 1;
    EXPECT_EQ(replies.attributes, c.attributes) << shown;
    EXPECT_EQ(replies.sixel, c.sixel) << shown;
    EXPECT_EQ(replies.cell_width, c.cell_width) << shown;
    EXPECT_EQ(replies.cell_height, c.cell_height) << shown;
    EXPECT_EQ(rest, c.rest) << shown;
  }
  // 16t asks for the size of a cell and c for the device attributes. The attributes are asked for
  // last in both forms.
  EXPECT_EQ(QueryBytes(true), "\033[16t\033[c");
  EXPECT_EQ(QueryBytes(false), "\033[c");
}

// xterm's answer to the sixel question: CSI ? 2 ; status ; width ; height S.
TEST(TerminalRepliesTest, TheLargestSixelImage) {
  // Here the width comes before the height, the other way round from the answer about the cell
  // size. Both numbers and a status of 0 are needed; otherwise the limits stay 0, which the layout
  // takes as no limit.
  struct Case {
    const char* bytes;
    int width, height;
    const char* rest;
  } cases[] = {
      {"\033[?2;0;1000;1000S\033[?63;4c", 1000, 1000, ""},
      {"\033[?2;0;1000;910S", 1000, 910, ""},
      // A failure or another item gives no size, and is no key either.
      {"\033[?2;3;0S\033[?63;4c", 0, 0, ""},
      {"\033[?1;0;1024S", 0, 0, ""},
      {"\033[?2;0;1000S", 0, 0, ""},
      // Taken at most at a screen's pixels.
      {"\033[?2;0;99999;99999S", kMaxPictureWidth, kMaxPictureHeight, ""},
      // Keys around it stay keys; a plain CSI S is no answer.
      {"x\033[?2;0;800;480Sy\033[2S", 800, 480, "xy\033[2S"},
  };
  for (const Case& c : cases) {
    TerminalReplies replies;
    std::string rest;
    TakeReplies(c.bytes, replies, rest);
    std::string shown = c.bytes + 1;
    EXPECT_EQ(replies.sixel_max_width, c.width) << shown;
    EXPECT_EQ(replies.sixel_max_height, c.height) << shown;
    EXPECT_EQ(rest, c.rest) << shown;
  }
  // The device attributes after it end the wait for the answer.
  EXPECT_EQ(SixelLimitQuery(), "\033[?2;4;0S\033[c");
}

TEST(SmallTerminalNoteTest, OnlyForSymbolsOnASmallTerminal) {
  // Either side being too small is enough: 159 columns fail at any height, and 49 rows at any
  // width. The other forms draw real pixels and get no note at any size.
  struct Case {
    GraphicsForm form;
    int cols, rows;
    bool note;
  } cases[] = {
      {GraphicsForm::Symbols, 80, 25, true},  {GraphicsForm::Symbols, 159, 60, true},
      {GraphicsForm::Symbols, 200, 49, true}, {GraphicsForm::Symbols, kNoteCols, kNoteRows, false},
      {GraphicsForm::Sixel, 80, 25, false},   {GraphicsForm::Kitty, 80, 25, false},
      {GraphicsForm::Text, 80, 25, false},
  };
  for (const Case& c : cases) {
    const char* note = SmallTerminalNote(c.form, c.cols, c.rows);
    EXPECT_EQ(note != nullptr, c.note)
        << GraphicsFormName(c.form) << " " << c.cols << "x" << c.rows;
    if (!note) continue;
    // One row of the band, and it names the size it asks for.
    EXPECT_LE(std::strlen(note), 80u);
    EXPECT_NE(std::strstr(note, "160 x 50"), nullptr) << note;
  }
}

// The cell-size answer is the terminal's word: a terminal (or anything
// that writes to ours) may claim cells of 99999 pixels and a window of
// 65535 columns. Sizes are taken at most at what a real terminal has, and
// the picture stays within a screen's pixels, so nothing asks for gigabytes.
TEST(TerminalRepliesTest, HugeSizesAreTakenAtWhatARealTerminalHas) {
  TerminalReplies replies;
  std::string rest;
  TakeReplies("\033[6;99999;99999t", replies, rest);
  EXPECT_EQ(replies.cell_width, kMaxCellPixels);
  EXPECT_EQ(replies.cell_height, kMaxCellPixels);
  EXPECT_EQ(rest, "");
  GraphicsLayout layout = LayOutGraphics(65535, 65535, 3, 99999, 99999);
  EXPECT_LE(layout.picture.cell_width, kMaxCellPixels);
  EXPECT_LE(layout.picture.cell_height, kMaxCellPixels);
  EXPECT_LE(layout.picture.left + layout.picture.cols, kMaxTerminalCells);
  EXPECT_LE(layout.band_top + layout.band_rows, kMaxTerminalCells);
  int width = 0, height = 0;
  PicturePixels(layout.picture, width, height);
  // At these sizes the picture must reach the largest size exactly, and not merely stay under it,
  // so the limit does not shrink it further than needed.
  EXPECT_EQ(width, kMaxPictureWidth);
  EXPECT_EQ(height, kMaxPictureHeight);
  // A box of any size, cells of any size: never more than a screen, 4:3.
  CellBox wide{0, 0, 65535, 10, 99999, 99999};
  PicturePixels(wide, width, height);
  EXPECT_LE(width, kMaxPictureWidth);
  EXPECT_LE(height, kMaxPictureHeight);
  // Cutting off a fraction of a pixel moves the products by at most 3 for the width and 4 for the
  // height, which is the room given here.
  EXPECT_NEAR(width * 3, height * 4, 4) << width << " x " << height;
  // A sixel frame of the largest picture is made in bounded memory.
  Picture picture;
  picture.width = 640;
  picture.height = 480;
  picture.pixels.assign(640 * 480, 1);
  std::vector<uint8_t> scaled;
  // Width and height are still those of the very wide box, so this makes a picture for the most
  // extreme box above.
  ScalePixels(picture, width, height, scaled);
  EXPECT_EQ(scaled.size(), static_cast<size_t>(width) * static_cast<size_t>(height));
}

TEST(ChooseFormTest, OptionThenKittyThenSixelThenSymbols) {
  // Four sources of evidence are combined: an environment that says nothing, names kitty or
  // implies sixel, and an answer that reports sixel. An option wins over all of them, and kitty
  // wins over a sixel answer when both are there.
  TerminalTraits plain;
  TerminalTraits kitty;
  kitty.kitty = true;
  TerminalTraits sixel_env;
  sixel_env.sixel = true;
  TerminalReplies none;
  TerminalReplies sixel_reply;
  sixel_reply.attributes = true;
  sixel_reply.sixel = true;
  struct Case {
    const char* option;
    const TerminalTraits& traits;
    const TerminalReplies& replies;
    GraphicsForm expected;
  } cases[] = {
      {"", plain, none, GraphicsForm::Symbols},
      {"", kitty, sixel_reply, GraphicsForm::Kitty},
      {"", plain, sixel_reply, GraphicsForm::Sixel},
      {"", sixel_env, none, GraphicsForm::Sixel},
      {"symbols", kitty, sixel_reply, GraphicsForm::Symbols},
      {"sixel", plain, none, GraphicsForm::Sixel},
      {"kitty", plain, none, GraphicsForm::Kitty},
  };
  for (const Case& c : cases) {
    // The expected form goes through the same fallback as the result, so the table holds in a
    // build without sixel or symbols.
    EXPECT_EQ(ChooseGraphicsForm(c.option, c.traits, c.replies), BuiltGraphicsForm(c.expected))
        << "'" << c.option << "'";
  }
}

TEST(ChooseFormTest, FormsMissingFromTheBuildFallBack) {
  EXPECT_EQ(BuiltGraphicsForm(GraphicsForm::Kitty), GraphicsForm::Kitty);
  // The fallback is a chain: sixel gives way to symbols, and symbols to text. Kitty is expected in
  // each build.
  GraphicsForm symbols =
      GraphicsFormBuilt(GraphicsForm::Symbols) ? GraphicsForm::Symbols : GraphicsForm::Text;
  EXPECT_EQ(BuiltGraphicsForm(GraphicsForm::Symbols), symbols);
  EXPECT_EQ(BuiltGraphicsForm(GraphicsForm::Sixel),
            GraphicsFormBuilt(GraphicsForm::Sixel) ? GraphicsForm::Sixel : symbols);
}

TEST(TraitsTest, TheEnvironmentNamesKittyAndTheColours) {
  struct Case {
    std::vector<const char*> env;
    bool kitty;
    int colours;  // 0: not checked (chafa's database decides)
  } cases[] = {
      {{"TERM=xterm-kitty"}, true, 0},
      {{"TERM=xterm-256color", "KITTY_WINDOW_ID=3"}, true, 0},
      {{"TERM=xterm-256color", "COLORTERM=truecolor"}, false, 1 << 24},
      {{"TERM=linux"}, false, 16},
  };
  for (const Case& c : cases) {
    std::vector<char*> env;
    for (const char* entry : c.env) env.push_back(const_cast<char*>(entry));
    // The list is read like the process environment, whose end is marked by a null pointer and not
    // by a length.
    env.push_back(nullptr);
    TerminalTraits traits = TraitsFromEnvironment(env.data());
    EXPECT_EQ(traits.kitty, c.kitty) << c.env[0];
    if (c.colours) {
      EXPECT_EQ(traits.colours, c.colours) << c.env[0];
    }
    EXPECT_FALSE(traits.sixel && std::strcmp(c.env[0], "TERM=linux") == 0);
  }
#if GLY_HAVE_CHAFA
  // An array and not a literal, because the environment's entries are pointers to characters that
  // may be written.
  char foot[] = "TERM=foot";
  char* env[] = {foot, nullptr};
  EXPECT_TRUE(TraitsFromEnvironment(env).sixel) << "chafa knows foot has sixel";
#endif
}

}  // namespace
