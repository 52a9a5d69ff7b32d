// The emulated PC as its host sees it: the presenters, the start-up code and
// the tests. It resets and configures the machine, gives a read-only view of
// the display, takes key presses and clock time in, and tells a presenter when
// to show the display and when the speaker sounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class Adapter {
  Vga,       // VGA with every mode the program can ask for (SVGA 800-wide, 640x400, Hercules ports)
  Ega,       // EGA with more than 64 KB on a colour display
  Ega64,     // EGA with 64 KB on a colour display (four colours in 640x350)
  EgaMono,   // EGA on a monochrome display
  Cga,       // IBM CGA
  Hercules,  // Hercules graphics card on a monochrome display
  Mono,      // plain monochrome text adapter
};

// "vga", "ega", "ega64", "egamono", "cga", "hercules", "mono". 1 when known.
int AdapterFromName(const std::string& name, Adapter& out);
const char* AdapterName(Adapter adapter);

// What the machine asks of the presenter that shows it.
class Presenter {
 public:
  virtual ~Presenter() = default;
  // The program waits for a key (16h/00h) and the BIOS buffer is empty: show
  // the display, then put at least one key into the buffer (KeyboardPush).
  // May end the process instead (a key script used up).
  virtual void KeyWanted() = 0;
  // The program looks for a key without waiting (16h/01h), or reads one that
  // is already waiting: show the display and move keys already typed into
  // the buffer, without blocking. `reading` tells a read from a peek.
  virtual void KeyLook(bool reading) = 0;
  // The program reads the clock (1Ah/00h): let the presenter's time pass
  // (ClockSetTicks / ClockAdvance).
  virtual void ClockRead() = 0;
  // The speaker gate changed: `on` while timer channel 2 drives the speaker,
  // at 1193182 / divisor Hz.
  virtual void SpeakerChanged(bool on, uint16_t divisor) = 0;
  // The program ends: show the last display and give the screen back.
  virtual void Shutdown() = 0;
  // False when nobody can answer the program (a headless run without a key
  // script: a batch run from a script or a cron job).
  virtual bool HasUser() const { return true; }
  // The user closed the window and the program asks whether to: true to
  // close (the default for presenters without a window), false to go on.
  virtual bool ConfirmClose(const char* /*question*/) { return true; }
};

// Puts the machine in the state of a PC at the DOS prompt with `adapter`:
// BIOS mode 3 (colour) or 7 (monochrome, Hercules), blank text memory in
// attribute 7, cursor at (0, 0) with the normal shape, keyboard empty, the
// clock at 0, the standard vectors, no heap limit, no presenter.
void PcReset(Adapter adapter);
Adapter PcAdapter();
void AttachPresenter(Presenter* presenter);
Presenter* AttachedPresenter();

// Keyboard: BIOS key words (scan code in the high byte, character in the low).
// The buffer holds 15 keys, as the BIOS's does; 0 when it is full.
int KeyboardPush(uint16_t bios_key);
int KeyboardCount();
// Key names of the key scripts (Enter, F1, Shift-F4, Ctrl-A, ...), matched
// without regard to case; 1 with the BIOS word when known.
int KeyFromName(const std::string& name, uint16_t& bios_key);
// The BIOS word a PC keyboard gives for a CP437 character typed as itself.
uint16_t KeyFromChar(uint8_t ch);
// The key code of the program (character code, else minus the scan code).
int KeyCode(uint16_t bios_key);
// The BIOS word for a key code (the inverse of KeyCode).
uint16_t KeyFromCode(int code);

// Mouse: a press of the left button at (x, y), in the display's pixels in a
// graphics mode and its cells in a text mode, as it shows now. The mouse
// driver (interrupt 33h) keeps it for the program, and the mouse's key word
// goes into the keyboard buffer, so that a program waiting for a key wakes;
// 0 when the buffer is full (the press is lost, as a key would be).
constexpr uint16_t kMouseKey = 0xFE00;
int MousePress(int x, int y);

// Clock: ticks since midnight (about 18.2 a second, 1573040 a day). Setting or
// advancing past midnight wraps and raises the midnight flag, as the timer
// interrupt does.
constexpr uint32_t kTicksPerDay = 1573040;
void ClockSetTicks(uint32_t ticks);
// Sets the count from the local time of day, as the PC's clock would stand.
void ClockFollowWallClock();
void ClockAdvance(uint32_t ticks);
uint32_t ClockTicks();

// Speaker: how many times the gate has been switched on so far.
int SpeakerBeeps();

// Port trace for tests: every In and Out while tracing is on.
struct PortEvent {
  bool out;
  uint16_t port;
  uint8_t value;
  bool interrupts_enabled;
};
void PortTraceStart();
std::vector<PortEvent> PortTraceStop();
bool InterruptsEnabled();

// Direct access to the four EGA/VGA bit planes (64 KB each), bypassing the
// graphics controller, for presenters and tests.
uint8_t PlaneByte(int plane, uint16_t offset);
void SetPlaneByte(int plane, uint16_t offset, uint8_t value);

// The display as a monitor would show it now.
enum class DisplayKind {
  Text,      // character cells
  Graphics,  // pixels, with the text the BIOS wrote kept as a shadow grid
  Blank,     // video switched off, or a mode the monitor cannot show
};
struct DisplayView {
  DisplayKind kind;
  int mode;           // the BIOS mode byte (0040h:0049h)
  bool hercules;      // the Hercules card's own graphics page is shown
  int cols, rows;     // text grid: the cells of a text mode, the BIOS grid of a graphics mode
  int width, height;  // pixels (graphics only)
  bool blink;         // attribute bit 7 blinks (else it gives a bright background)
  bool mono;          // monochrome display: attributes follow the MDA rules
  int cursor_row, cursor_col;
  uint16_t cursor_shape;  // start line in the high byte, end line in the low byte
  bool cursor_hidden;
};
DisplayView GetDisplayView();
// A cell of the text grid: character in the low byte, attribute in the high.
// In graphics modes, the shadow of what the BIOS wrote.
uint16_t DisplayCell(int row, int col);
// Graphics: the colour numbers of all pixels, row by row (width x height).
void DisplayPixels(std::vector<uint8_t>& out);
struct Rgb {
  uint8_t r, g, b;
};
// The colour a monitor shows for a colour number of DisplayPixels, with the
// palette registers applied.
Rgb DisplayColour(uint8_t colour);
// The look of a text attribute: colour numbers 0..15 in the CGA order
// (0 black, 1 blue, ... 7 light grey, 8 dark grey ... 15 white) after the
// monochrome rules and the blink bit, and the palette-applied colours.
struct CellLook {
  uint8_t fg, bg;
  Rgb fg_rgb, bg_rgb;
  bool blink;
  bool underline;
};
CellLook TextCellLook(uint8_t attribute);
// Lets the Hercules character emulation and other text writers outside the
// BIOS keep the shadow grid of a graphics screen.
void SetShadowCell(int row, int col, uint8_t ch, uint8_t attribute);

// CP437 to Unicode (0 and 255 show as blanks) and back (0 when none).
char32_t Cp437ToUnicode(uint8_t ch);
uint8_t UnicodeToCp437(char32_t u);
// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t u);

// The BIOS fonts: 256 glyphs of 8 pixels a line (bit 7 leftmost), `height`
// lines each (8, 14 or 16). Null for other heights.
const uint8_t* BiosFont(int height);

// The machine's own self-test screen: adapter, code page and colours, and the
// key code of each key pressed. Esc twice ends it.
void PcSelfTest();
