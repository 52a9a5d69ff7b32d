// Where the display sits on a terminal: the rows of its text grid that show
// (one left out on a terminal of 24 rows), and the display's cell or pixel
// under a terminal cell, as a mouse press finds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/terminal/graphics.h"

namespace {

std::vector<int> Range(int first, int last) {
  std::vector<int> rows;
  for (int r = first; r <= last; ++r) rows.push_back(r);
  return rows;
}

std::vector<int> Without(std::vector<int> rows, int row) {
  std::erase(rows, row);
  return rows;
}

std::vector<bool> BlankRows(int count, std::vector<int> blank) {
  std::vector<bool> rows(static_cast<size_t>(count), false);
  for (int r : blank) rows[static_cast<size_t>(r)] = true;
  return rows;
}

TEST(PlaceTextTest, TheGridCentredAndOneRowLeftOutOnTwentyFourRows) {
  struct Case {
    const char* what;
    int grid_cols, grid_rows, term_cols, term_rows;
    int keep_row;
    std::vector<int> blank;
    int top, left;
    std::vector<int> rows;
  };
  const Case cases[] = {
      {"80 x 25 as it is", 80, 25, 80, 25, 3, {}, 0, 0, Range(0, 24)},
      {"centred in 100 x 30", 80, 25, 100, 30, 3, {5}, 2, 10, Range(0, 24)},
      {"a row to spare", 80, 25, 80, 26, -1, {}, 0, 0, Range(0, 24)},
      {"40 columns centred", 40, 25, 80, 25, -1, {}, 0, 20, Range(0, 24)},
      {"the last blank row between menu bar and bottom line",
       80,
       25,
       80,
       24,
       12,
       {3, 4, 8, 16, 23, 24},
       0,
       0,
       Without(Range(0, 24), 23)},
      {"never the cursor's row", 80, 25, 80, 24, 23, {3, 23}, 0, 0, Without(Range(0, 24), 3)},
      {"a blank bottom line before a blank menu bar",
       80,
       25,
       80,
       24,
       -1,
       {0, 24},
       0,
       0,
       Range(0, 23)},
      {"a blank menu bar", 80, 25, 80, 24, -1, {0}, 0, 0, Range(1, 24)},
      {"nothing blank: the bottom line", 80, 25, 80, 24, -1, {}, 0, 0, Range(0, 23)},
      {"nothing blank, cursor at the bottom", 80, 25, 80, 24, 24, {}, 0, 0, Range(1, 24)},
      {"only the cursor's row blank", 80, 25, 80, 24, 24, {24}, 0, 0, Range(1, 24)},
      {"centred across in a wide terminal",
       80,
       25,
       120,
       24,
       -1,
       {10},
       0,
       20,
       Without(Range(0, 24), 10)},
      {"a taller shadow grid: its bottom rows", 80, 30, 80, 25, -1, {}, 0, 0, Range(5, 29)},
      {"and on 24 rows", 80, 30, 80, 24, -1, {}, 0, 0, Range(6, 29)},
  };
  for (const Case& c : cases) {
    TextPlacement place = PlaceText(c.grid_cols, c.grid_rows, c.term_cols, c.term_rows, c.keep_row,
                                    BlankRows(c.grid_rows, c.blank));
    EXPECT_EQ(place.top, c.top) << c.what;
    EXPECT_EQ(place.left, c.left) << c.what;
    EXPECT_EQ(place.cols, c.grid_cols) << c.what;
    EXPECT_EQ(place.rows, c.rows) << c.what;
  }
}

// Where terminal cell (col, row) lands on the display; "-" for nowhere.
std::string PointAt(const ShownScreen& shown, int col, int row) {
  int x = -1;
  int y = -1;
  if (!DisplayPointAt(shown, col, row, x, y)) return "-";
  return std::to_string(x) + "," + std::to_string(y);
}

ShownScreen TextScreen(int term_cols, int term_rows, int keep_row, std::vector<int> blank) {
  ShownScreen shown;
  shown.shown = true;
  shown.grid_cols = 80;
  shown.grid_rows = 25;
  shown.text = PlaceText(80, 25, term_cols, term_rows, keep_row, BlankRows(25, blank));
  return shown;
}

struct PointCase {
  int col, row;
  const char* point;
};

void ExpectPoints(const char* what, const ShownScreen& shown, const std::vector<PointCase>& cases) {
  for (const PointCase& c : cases) {
    EXPECT_EQ(PointAt(shown, c.col, c.row), c.point)
        << what << ": terminal cell " << c.col << "," << c.row;
  }
}

TEST(DisplayPointTest, TextCellsOnEveryTerminal) {
  ExpectPoints("80 x 25", TextScreen(80, 25, -1, {}),
               {{0, 0, "0,0"}, {79, 24, "79,24"}, {40, 12, "40,12"}, {80, 0, "-"}, {0, 25, "-"}});
  // Centred in 100 x 30: two rows and ten columns of margin.
  ExpectPoints("100 x 30", TextScreen(100, 30, -1, {}),
               {{10, 2, "0,0"},
                {89, 26, "79,24"},
                {9, 2, "-"},
                {90, 2, "-"},
                {10, 1, "-"},
                {10, 27, "-"},
                {0, 0, "-"}});
  // 24 rows, row 20 left out: the rows below it one higher on the terminal.
  ExpectPoints("80 x 24", TextScreen(80, 24, 5, {20}),
               {{0, 0, "0,0"},
                {3, 19, "3,19"},
                {3, 20, "3,21"},
                {79, 23, "79,24"},
                {0, 24, "-"},
                {-1, 0, "-"}});
  // The cursor at the bottom and nothing blank: the menu bar goes.
  ExpectPoints("80 x 24, cursor at the bottom", TextScreen(80, 24, 24, {}),
               {{0, 0, "0,1"}, {79, 23, "79,24"}});
  ExpectPoints("nothing drawn", ShownScreen{}, {{0, 0, "-"}});
}

// Mode 12h (640 x 480, a text grid of 80 x 30) in a box of 40 x 15 cells
// from column 20, its last two text rows in the band below.
ShownScreen GraphicsScreen(GraphicsForm form, int box_cols) {
  ShownScreen shown;
  shown.shown = true;
  shown.graphics = true;
  shown.grid_cols = 80;
  shown.grid_rows = 30;
  shown.width = 640;
  shown.height = 480;
  shown.form = form;
  shown.picture = CellBox{0, 20, box_cols, 15, 10, 20};
  shown.text.top = 15;
  shown.text.left = 0;
  shown.text.cols = 80;
  shown.text.rows = {28, 29};
  return shown;
}

TEST(DisplayPointTest, PixelsOfAGraphicsScreenInEachForm) {
  // Symbols and kitty stretch the picture over the box: a cell's centre.
  for (GraphicsForm form : {GraphicsForm::Symbols, GraphicsForm::Kitty}) {
    ExpectPoints(GraphicsFormName(form), GraphicsScreen(form, 40),
                 {{20, 0, "8,16"},
                  {59, 14, "632,464"},
                  {39, 7, "312,240"},
                  {19, 0, "-"},
                  {60, 0, "-"},
                  {0, 14, "-"}});
  }
  // Sixel draws 4:3 from the box's corner, its cells 10 x 20 pixels: a box
  // of 50 x 15 cells holds a picture of 400 x 300, the columns past it none.
  ExpectPoints("sixel", GraphicsScreen(GraphicsForm::Sixel, 50),
               {{20, 0, "8,16"}, {59, 14, "632,464"}, {60, 0, "-"}, {69, 0, "-"}});
  // The band's cells: the middle of the text cell they show.
  for (GraphicsForm form : {GraphicsForm::Symbols, GraphicsForm::Sixel, GraphicsForm::Kitty}) {
    ExpectPoints(GraphicsFormName(form), GraphicsScreen(form, 40),
                 {{0, 15, "4,456"}, {79, 16, "636,472"}, {0, 17, "-"}});
  }
  // No picture drawn: the text grid's cells, the box is nothing.
  ShownScreen grid = GraphicsScreen(GraphicsForm::Text, 40);
  grid.text = PlaceText(80, 30, 80, 24, -1, {});
  ExpectPoints("text of a graphics screen", grid, {{0, 0, "4,104"}, {20, 30, "-"}});
}

TEST(DisplayPointTest, TheLayoutOnTwentyFourRowsHoldsPictureAndBand) {
  // Every band the text of a graphics screen can ask for: the picture and
  // the band inside the terminal, one above the other, and every cell of
  // the picture lands on a pixel of the display.
  for (int band = 1; band <= 10; ++band) {
    GraphicsLayout layout = LayOutGraphics(80, 24, band, 0, 0);
    const CellBox& box = layout.picture;
    EXPECT_GE(box.top, 0) << band;
    EXPECT_GE(box.rows, 8) << band;
    EXPECT_LE(box.top + box.rows, layout.band_top) << band;
    EXPECT_LE(layout.band_top + layout.band_rows, 24) << band;
    EXPECT_LE(box.left + box.cols, 80) << band;
    for (GraphicsForm form : {GraphicsForm::Symbols, GraphicsForm::Sixel, GraphicsForm::Kitty}) {
      ShownScreen shown = GraphicsScreen(form, 0);
      shown.picture = box;
      shown.text.top = layout.band_top;
      int x = 0;
      int y = 0;
      ASSERT_TRUE(DisplayPointAt(shown, box.left, box.top, x, y)) << band;
      EXPECT_LT(x, 640 / box.cols + 1);
      ASSERT_TRUE(DisplayPointAt(shown, box.left + box.cols - 1, box.top + box.rows - 1, x, y))
          << band << " " << GraphicsFormName(form);
      EXPECT_GT(x, 640 - 640 / box.cols - 1);
      EXPECT_LT(x, 640);
      EXPECT_LT(y, 480);
    }
  }
}

}  // namespace
