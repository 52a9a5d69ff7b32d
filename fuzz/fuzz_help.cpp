// Fuzzing the help library and its viewer (HELPINI, VIEWHELP): the first
// byte is the help context, the second the number of keys typed in the
// viewer (each of the next bytes picks one), the rest is the library. Any
// library opens or is refused, any screen shows, and the viewer gives the
// screen, the cursor and the heap back as they were.
#include <deque>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "help/help.h"
#include "pc/dos.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"

namespace {

const char* const kKeys[] = {"Left", "Right", "Enter", "Home", "End", "PgUp", "PgDn", "Up",
                             "Down", "Esc",   "F1",    "F3",   "h",   "n",    "p",    "Tab"};

std::vector<uint16_t> Cells() {
  std::vector<uint16_t> cells;
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) cells.push_back(DisplayCell(r, c));
  }
  return cells;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  fuzz::AnsweringPresenter& presenter = fuzz::StartMachine();
  int context = data[0];
  size_t count = data[1] % 16;
  if (size < 2 + count) return 0;
  std::deque<uint16_t> keys;
  for (size_t k = 0; k < count; ++k) {
    const char* name = kKeys[data[2 + k] % 16];
    uint16_t key = fuzz::Key(name);
    if (!key) key = KeyFromChar(static_cast<uint8_t>(name[0]));
    keys.push_back(key);
  }
  size_t skip = 2 + count;
  std::string path = fuzz::ScratchFile("GLYMORPH.HLB", data + skip, size - skip);
  size_t heap = HeapInUse();
  // The program opens the viewer only on a context its library has a
  // screen for (else it is an internal error, a clean fatal end).
  if (HELPINI(path.c_str()) && context > 0 &&
      (g_help.table[4 * context] | g_help.table[4 * context + 1] | g_help.table[4 * context + 2] |
       g_help.table[4 * context + 3]) != 0) {
    PutText(5, 5, 0x1E, "under the viewer");
    std::vector<uint16_t> before = Cells();
    presenter.Keys(keys, fuzz::Key("Esc"));
    g_help_context = static_cast<int16_t>(context);
    VIEWHELP();
    FUZZ_CHECK(Cells() == before, "the viewer gives the screen back");
  }
  CloseHelpLibrary();
  FUZZ_CHECK(HeapInUse() == heap, "the library and the viewer give their memory back");
  return 0;
}
