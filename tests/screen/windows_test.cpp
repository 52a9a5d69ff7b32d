// Pop-up windows, region copies, the status window and the saved screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/dos.h"
#include "pc/host.h"
#include "pc/machine.h"
#include "screen/text_screen.h"
#include "services/services.h"
#include "tests/support/harness.h"

namespace {

using Cells = std::vector<uint16_t>;

// Takes the 2000 cells row by row, so cell (r, k) is at index r * 80 + k. Tests compare whole
// copies, which catches a stray change anywhere on the screen.
Cells AllCells() {
  Cells cells;
  for (int r = 0; r < 25; ++r) {
    for (int k = 0; k < 80; ++k) cells.push_back(DisplayCell(r, k));
  }
  return cells;
}

// Builds a cell as text memory holds it, character in the low byte and attribute in the high byte:
// Cell(186, 0x1B) is 0x1BBA.
uint16_t Cell(int ch, int attr) {
  return static_cast<uint16_t>(ch | attr << 8);
}

// Packs the row into the high byte and the column into the low byte, so row 4, column 4 reads as
// 0x0404.
uint16_t CursorPosition() {
  DisplayView view = GetDisplayView();
  return static_cast<uint16_t>(view.cursor_row << 8 | view.cursor_col);
}

// A busy main screen, so that a window that restores the wrong cells shows.
void DrawMainScreen() {
  // The colours are fixed here because later checks rely on their values, such as attribute 15 for
  // a window drawn in co3. Neighbouring rows then differ in letter and background: row 5 is "05"
  // and 76 times 'f' in 0x57, so cells restored one row off would show.
  co1 = 10;
  co2 = 112;
  co3 = 15;
  ScreenSetUp();
  for (int r = 3; r < 24; ++r)
    PrintAt(r, 0, 0x07 + (r % 8) * 0x10, "%02d%s", r, std::string(76, 'a' + r % 26).c_str());
}

// 1 when the rectangle's outline is a frame of the style (1 single, 2 double)
// in attribute attr.
bool HasFrame(int top, int left, int bottom, int right, int style, int attr) {
  // Both tables hold code page 437 characters in the order top left, top right, bottom right,
  // bottom left, horizontal, vertical. The checks below index them by that order.
  const uint8_t single[] = {218, 191, 217, 192, 196, 179};
  const uint8_t dbl[] = {201, 187, 188, 200, 205, 186};
  const uint8_t* c = style == 1 ? single : dbl;
  auto is = [&](int r, int k, uint8_t ch) { return DisplayCell(r, k) == Cell(ch, attr); };
  if (!is(top, left, c[0]) || !is(top, right, c[1]) || !is(bottom, right, c[2]) ||
      !is(bottom, left, c[3]))
    return false;
  // The runs start and end one cell inside the corners, which were checked above with characters
  // of their own.
  for (int k = left + 1; k < right; ++k) {
    if (!is(top, k, c[4]) || !is(bottom, k, c[4])) return false;
  }
  for (int r = top + 1; r < bottom; ++r) {
    if (!is(r, left, c[5]) || !is(r, right, c[5])) return false;
  }
  return true;
}

// Checks the cells strictly within the frame for both the blank and its attribute. A rectangle
// with no inside passes, since neither loop then finds a cell.
bool BlankInside(int top, int left, int bottom, int right, int attr) {
  for (int r = top + 1; r < bottom; ++r) {
    for (int k = left + 1; k < right; ++k) {
      if (DisplayCell(r, k) != Cell(' ', attr)) return false;
    }
  }
  return true;
}

// The parameter goes into g_screen.bios, so each test of this suite runs once for each way of
// reaching the screen and must give the same cells both times.
class Windows : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    PcReset(Adapter::Vga);
    ResetTextScreen();
    // Set after ResetTextScreen, so the reset cannot overwrite it, and before the main screen is
    // drawn, so the drawing uses the chosen back end too.
    g_screen.bios = static_cast<int16_t>(GetParam());
    DrawMainScreen();
  }
  // One test installs services that live on its own stack, so the pointer must be dropped before
  // another test runs.
  void TearDown() override {
    ResetTextScreen();
    InstallServices(nullptr);
  }
};

std::string BackEndName(const ::testing::TestParamInfo<int>& info) {
  return info.param ? "Bios" : "Direct";
}

INSTANTIATE_TEST_SUITE_P(BackEnds, Windows, ::testing::Values(0, 1), BackEndName);

TEST_P(Windows, CopyRegionSavesAndRestoresTheSameCells) {
  const Cells before = AllCells();
  SetCursor(4, 4);
  // Both corners are included: rows 6 to 10 and columns 30 to 49 make 5 * 20 cells of two bytes,
  // 200 in all. The 0xEE filling makes a byte that was not written stand out.
  std::vector<uint8_t> buffer(5 * 20 * 2, 0xEE);
  CopyRegion(6, 30, 10, 49, buffer.data(), 0);
  EXPECT_EQ(buffer[0], CellChar(6, 30));
  EXPECT_EQ(buffer[1], CellAttr(6, 30));
  EXPECT_EQ(buffer[2 * 20 + 0], CellChar(7, 30)) << "rows follow each other";
  EXPECT_EQ(buffer[buffer.size() - 1], CellAttr(10, 49));
  EXPECT_EQ(AllCells(), before) << "saving changes nothing";
  EXPECT_EQ(CursorPosition(), 0x0404);

  // A scroll in another attribute comes between saving and restoring, so the old cells have to
  // come from the buffer. The last argument of CopyRegion gives the direction: 0 saves, 1
  // restores.
  SetAttr(0x4F);
  ScrollWindow(6, 30, 10, 49, 0);
  CopyRegion(6, 30, 10, 49, buffer.data(), 1);
  EXPECT_EQ(AllCells(), before);
  EXPECT_EQ(CursorPosition(), 0x0404);
}

TEST_P(Windows, WindowHasADoubleFrameAndABlankInsideInTheCurrentAttribute) {
  SetAttr(co3);
  ASSERT_EQ(OpenWindow(5, 10, 15, 60), 1);
  EXPECT_TRUE(HasFrame(5, 10, 15, 60, 2, 15));
  EXPECT_TRUE(BlankInside(5, 10, 15, 60, 15));
  EXPECT_EQ(DisplayCell(5, 9), Cell('a' + 5 % 26, 0x57)) << "outside stays";
  EXPECT_EQ(OpenWindowCount(), 1);
}

TEST_P(Windows, NestedWindowsFrameTheOneBelowSinglyAndCloseBackExactly) {
  const Cells before = AllCells();
  SetAttr(co3);
  ASSERT_EQ(OpenWindow(5, 10, 15, 60), 1);
  PutText(7, 12, co3, "the form");
  // Taken while the form is on top and has its double frame. The first CloseWindow must reproduce
  // exactly this picture, including the text inside.
  const Cells form = AllCells();

  SetAttr(co1);
  // Rows 12 to 15 cover the lower part of the form and its bottom edge. Row 11 is therefore the
  // last one where the form's sides can still be checked.
  ASSERT_EQ(OpenWindow(12, 0, 15, 79), 1);
  EXPECT_EQ(OpenWindowCount(), 2);
  EXPECT_TRUE(HasFrame(12, 0, 15, 79, 2, co1));
  // The form's frame is single where the message does not cover it.
  EXPECT_EQ(DisplayCell(5, 10), Cell(218, co3));
  EXPECT_EQ(DisplayCell(5, 60), Cell(191, co3));
  EXPECT_EQ(DisplayCell(5, 30), Cell(196, co3));
  EXPECT_EQ(DisplayCell(8, 10), Cell(179, co3));
  EXPECT_EQ(DisplayCell(11, 60), Cell(179, co3));
  EXPECT_EQ(ScreenText(7, 12, 8), "the form");
  EXPECT_EQ(g_screen.current_attr, co1) << "the new window's attribute stays current";

  // An attribute that neither window uses. Closing has to redraw the form's frame in co3, the
  // form's own attribute, and still leave 0x4E current.
  SetAttr(0x4E);
  EXPECT_EQ(CloseWindow(), 0);
  EXPECT_EQ(AllCells(), form) << "the form with its double frame again";
  EXPECT_EQ(g_screen.current_attr, 0x4E) << "closing keeps the current attribute";
  EXPECT_EQ(OpenWindowCount(), 1);

  EXPECT_EQ(CloseWindow(), 0);
  EXPECT_EQ(AllCells(), before);
  EXPECT_EQ(OpenWindowCount(), 0);
  // With no window open the result is -1 and not 0, so a caller can tell an unmatched close from a
  // successful one.
  EXPECT_EQ(CloseWindow(), -1);
}

TEST_P(Windows, ThreeWindowsCloseInReverseOrder) {
  const Cells before = AllCells();
  // Each row is top, left, bottom, right, and the attributes become 0x1F, 0x2F and 0x3F. The
  // rectangles overlap, so closing in any order but the reverse would put back wrong cells.
  const int rects[3][4] = {{3, 5, 20, 70}, {6, 20, 12, 50}, {10, 0, 24, 79}};
  for (int i = 0; i < 3; ++i) {
    SetAttr(0x1F + i * 0x10);
    ASSERT_EQ(OpenWindow(rects[i][0], rects[i][1], rects[i][2], rects[i][3]), 1);
  }
  // Only the top window is double; both below it are single.
  EXPECT_EQ(DisplayCell(3, 5), Cell(218, 0x1F));
  EXPECT_EQ(DisplayCell(6, 20), Cell(218, 0x2F));
  EXPECT_TRUE(HasFrame(10, 0, 24, 79, 2, 0x3F));
  // After window i closes, window i - 1 is on top and its frame must be double again in its own
  // attribute: for i = 2 that is the rectangle from row 6 to 12 in 0x2F.
  for (int i = 2; i > 0; --i) {
    ASSERT_EQ(CloseWindow(), 0);
    const int* r = rects[i - 1];
    EXPECT_TRUE(HasFrame(r[0], r[1], r[2], r[3], 2, 0x1F + (i - 1) * 0x10)) << i;
  }
  EXPECT_EQ(DisplayCell(3, 5), Cell(201, 0x1F));
  ASSERT_EQ(CloseWindow(), 0);
  EXPECT_EQ(AllCells(), before);
}

TEST_P(Windows, WindowWithoutMemoryChangesNothing) {
  SetAttr(co3);
  ASSERT_EQ(OpenWindow(5, 10, 15, 60), 1);
  const Cells before = AllCells();
  const size_t in_use = HeapInUse();
  // One byte short of the header and the cells of a 4 x 80 window.
  HeapSetLimit(in_use + 16 + 4 * 80 * 2 - 1);
  SetAttr(co1);
  EXPECT_EQ(OpenWindow(12, 0, 15, 79), 0);
  EXPECT_EQ(AllCells(), before);
  EXPECT_TRUE(HasFrame(5, 10, 15, 60, 2, co3)) << "the top window keeps its double frame";
  EXPECT_EQ(OpenWindowCount(), 1);
  EXPECT_EQ(HeapInUse(), in_use);

  // One byte more and the same call succeeds, which pins down the exact size of the request.
  // Closing must then give back the full 656 bytes.
  HeapSetLimit(in_use + 16 + 4 * 80 * 2);
  EXPECT_EQ(OpenWindow(12, 0, 15, 79), 1) << "exactly the header and the cells suffice";
  EXPECT_EQ(HeapInUse(), in_use + 16 + 4 * 80 * 2);
  EXPECT_EQ(CloseWindow(), 0);
  EXPECT_EQ(HeapInUse(), in_use);
  EXPECT_EQ(AllCells(), before);
}

TEST_P(Windows, FullScreenWindowSavesAndRestoresAllCells) {
  const Cells before = AllCells();
  const size_t in_use = HeapInUse();
  SetAttr(0x1E);
  ASSERT_EQ(OpenWindow(0, 0, 24, 79), 1);
  // 25 rows of 80 cells at two bytes are 4000 bytes, and the 16-byte record comes on top.
  EXPECT_EQ(HeapInUse(), in_use + 16 + 4000);
  EXPECT_TRUE(HasFrame(0, 0, 24, 79, 2, 0x1E));
  EXPECT_TRUE(BlankInside(0, 0, 24, 79, 0x1E));
  EXPECT_EQ(CloseWindow(), 0);
  EXPECT_EQ(AllCells(), before);
  EXPECT_EQ(HeapInUse(), in_use);
}

TEST_P(Windows, PresetBufferHoldsTheWindowWithoutAllocating) {
  SetAttr(co3);
  ASSERT_EQ(OpenWindow(5, 10, 15, 60), 1);
  const Cells before = AllCells();
  const size_t in_use = HeapInUse();
  // With a single byte left on the heap, the opening below can succeed only by using the preset
  // buffer.
  HeapSetLimit(in_use + 1);  // nothing more can be had
  // Odd-aligned on purpose: the message window's buffer is plain bytes.
  std::vector<uint8_t> storage(1 + 16 + 4 * 80 * 2, 0);
  uint8_t* buffer = storage.data() + 1;
  SetAttr(co1);
  // The preset is set just for this opening and cleared right after it. The storage itself must
  // live until CloseWindow, which takes the saved cells from it.
  SetWindowPresetBuffer(buffer);
  ASSERT_EQ(OpenWindow(21, 0, 24, 79), 1);
  SetWindowPresetBuffer(nullptr);
  EXPECT_EQ(HeapInUse(), in_use);
  // The saved cells follow the 16-byte record.
  EXPECT_EQ(buffer[16], before[21 * 80] & 0xFF);
  EXPECT_EQ(buffer[17], before[21 * 80] >> 8);
  EXPECT_EQ(DisplayCell(5, 10), Cell(218, co3));
  EXPECT_EQ(CloseWindow(), 0);
  EXPECT_EQ(AllCells(), before);
  EXPECT_EQ(HeapInUse(), in_use);
}

TEST_P(Windows, SavedScreenComesBackAndIsReleased) {
  const Cells before = AllCells();
  const size_t in_use = HeapInUse();
  ASSERT_EQ(SAVESCREEN(), 1);
  // The saved screen takes the bare 4000 bytes of cells, without the 16-byte record that a window
  // adds. RESTORESCREEN also frees them, so the use falls back to where it was.
  EXPECT_EQ(HeapInUse(), in_use + 4000);
  SetAttr(0x4F);
  ClearScreen();
  PutText(0, 0, 0x0F, "scribble");
  RESTORESCREEN();
  EXPECT_EQ(AllCells(), before);
  EXPECT_EQ(HeapInUse(), in_use);
}

TEST_P(Windows, StatusWindowShowsItsLineInCo2) {
  co1 = 0x1B;
  co2 = 0x70;
  const Cells before = AllCells();
  ASSERT_EQ(OPENSTAT(), 1);
  EXPECT_TRUE(HasFrame(17, 0, 19, 34, 2, 0x1B));
  // The frame spans columns 0 to 34, which leaves 33 cells for the message, filled in co2 while
  // the frame is in co1.
  for (int k = 1; k <= 33; ++k) EXPECT_EQ(DisplayCell(18, k), Cell(' ', 0x70)) << k;
  SHOWSTAT("Writing GLYMOUT.CMD");
  EXPECT_EQ(ScreenText(18, 1, 21), " Writing GLYMOUT.CMD ");
  EXPECT_EQ(CellAttr(18, 2), 0x70);
  // The shorter message must wipe out the longer one: a blank and "Done" take 5 cells, and 28
  // blanks fill the line up to the frame at column 34.
  SHOWSTAT("Done");
  EXPECT_EQ(ScreenText(18, 1, 33), " Done" + std::string(28, ' '));
  EXPECT_EQ(DisplayCell(18, 34), Cell(186, 0x1B));
  EXPECT_EQ(CLOSESTAT(), 0);
  EXPECT_EQ(AllCells(), before);
}

// --- memory reports ---------------------------------------------------------

std::vector<std::string> g_reports;

// Services that record each report of memory.
class RecordingServices : public ProgramServices {
 public:
  // Keeps the routine names in order of the reports, so a test can tell which call ran out of
  // memory.
  int ReportNoMemory(const char* routine) override {
    g_reports.push_back(routine);
    return 0;
  }
};

TEST_P(Windows, MissingMemoryIsReportedWithTheRoutineName) {
  g_reports.clear();
  RecordingServices recording;
  InstallServices(&recording);
  const Cells before = AllCells();
  // 100 bytes are too few for both calls: the screen needs 4000, and the status window's 3 * 35
  // cells take 210 even before its record.
  HeapSetLimit(HeapInUse() + 100);
  EXPECT_EQ(SAVESCREEN(), 0);
  EXPECT_EQ(OPENSTAT(), 0);
  EXPECT_EQ(OpenWindowCount(), 0);
  EXPECT_EQ(AllCells(), before);
  ASSERT_EQ(g_reports.size(), 2u);
  EXPECT_EQ(g_reports[0], "SAVESCREEN");
  EXPECT_EQ(g_reports[1], "OPENSTAT");
  RESTORESCREEN();  // nothing was saved: nothing happens
  EXPECT_EQ(AllCells(), before);
}

TEST(WindowReports, WithoutServicesTheFailureIsZero) {
  PcReset(Adapter::Vga);
  ResetTextScreen();
  InstallServices(nullptr);
  // No services are installed to report to, so the failing calls must give 0 by themselves.
  HeapSetLimit(1);
  EXPECT_EQ(SAVESCREEN(), 0);
  EXPECT_EQ(OPENSTAT(), 0);
  ResetTextScreen();
}

// --- the display around the copies -------------------------------------------

struct PortWrite {
  uint16_t port;
  uint8_t value;
};

// Drops the port reads and keeps the writes in order. How often the status port is read while
// waiting does not matter to the checks on the writes.
std::vector<PortWrite> Writes(const std::vector<PortEvent>& events) {
  std::vector<PortWrite> writes;
  for (const PortEvent& e : events) {
    if (e.out) writes.push_back({e.port, e.value});
  }
  return writes;
}

TEST(DisplayBlanking, ColourDisplayIsOffFromAVerticalRetraceAroundEachCopy) {
  PcReset(Adapter::Cga);
  ResetTextScreen();
  PortTraceStart();
  ASSERT_EQ(OpenWindow(5, 5, 10, 40), 1);
  std::vector<PortEvent> events = PortTraceStop();
  std::vector<PortWrite> writes = Writes(events);
  ASSERT_EQ(writes.size(), 2u);
  // 0x21 and 0x29 differ in bit 0x08, which turns the picture on in the colour card's mode
  // register. The display goes off first and on again last, with no other write between.
  EXPECT_EQ(writes[0].port, 0x3D8);
  EXPECT_EQ(writes[0].value, 0x21);
  EXPECT_EQ(writes[1].port, 0x3D8);
  EXPECT_EQ(writes[1].value, 0x29);
  // The last status read before the display goes off saw the vertical retrace.
  size_t off = 0;
  while (!events[off].out) ++off;
  // Makes sure that a read came before the first write; without it off - 1 would wrap round in the
  // unsigned index.
  ASSERT_GT(off, 0u);
  EXPECT_EQ(events[off - 1].port, 0x3DA);
  EXPECT_EQ(events[off - 1].value & 0x08, 0x08);
  // None of the earlier reads had the retrace bit, so the wait ended at the first reading that
  // showed it.
  for (size_t i = 0; i + 1 < off; ++i) EXPECT_EQ(events[i].value & 0x08, 0) << i;

  PortTraceStart();
  ASSERT_EQ(CloseWindow(), 0);
  writes = Writes(PortTraceStop());
  ASSERT_EQ(writes.size(), 2u);
  EXPECT_EQ(writes[0].value, 0x21);
  EXPECT_EQ(writes[1].value, 0x29);
  EXPECT_EQ(GetDisplayView().kind, DisplayKind::Text) << "the display is on again";
  ResetTextScreen();
}

TEST(DisplayBlanking, MonochromeDisplayIsNotSwitchedOff) {
  PcReset(Adapter::Mono);
  ResetTextScreen();
  g_screen.video_segment = 0xB000;
  PortTraceStart();
  // The trace must stay empty, so even the status port is not read: the wait for a retrace is left
  // out along with the switching.
  DisplayOff();
  std::vector<PortEvent> events = PortTraceStop();
  EXPECT_TRUE(events.empty());
  PutText(0, 0, 0x70, "mono");
  // The window covers "mono", so the text can be read again only if saving and restoring work at
  // segment 0xB000 as well.
  ASSERT_EQ(OpenWindow(0, 0, 4, 10), 1);
  ASSERT_EQ(CloseWindow(), 0);
  EXPECT_EQ(ScreenText(0, 0, 4), "mono");
  ResetTextScreen();
}

}  // namespace
