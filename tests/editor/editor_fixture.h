// For the tests of the editor's layer: symbols built from tables of records,
// the machine started as the program starts it, the messages answered from a
// key script and read back from its snapshots, and the line recorder
// (line_recorder.h) that can stand behind the plotting layer.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "editor/frame.h"
#include "editor/view.h"
#include "graphics/graphics.h"
#include "pc/dos.h"
#include "pc/host.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "settings/settings.h"
#include "symset/symbol_set.h"
#include "tests/editor/line_recorder.h"
#include "tests/support/golden.h"
#include "tests/support/harness.h"
#include "tests/support/symbols.h"
#include "tests/support/test_services.h"
#include "ui/ui.h"

namespace editor_test {

// --- symbols ---------------------------------------------------------------------

struct Rec {
  int x, y, op;
  bool operator==(const Rec&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Rec& r) {
  return out << "(" << r.x << "," << r.y
             << (r.op == OP_MOVE   ? " M"
                 : r.op == OP_DRAW ? " D"
                                   : " ?")
             << r.op << ")";
}
using Recs = std::vector<Rec>;

constexpr int M = OP_MOVE;
constexpr int D = OP_DRAW;

// A defined symbol with exactly these records.
inline void Define(int code, int left, int right, const Recs& records) {
  DefineSymbol(code, left, right, SymbolRecords(records));
}

// `count` records: moves and draws along a zigzag, none on (100, 100).
inline Recs Many(int count) {
  Recs records;
  for (int k = 0; k < count; ++k) records.push_back({k % 20, k / 20, k == 0 ? M : D});
  return records;
}

inline Recs Records(int code) {
  return RecordsOfSymbol<Rec>(code);
}

// --- the machine ---------------------------------------------------------------------

struct AdapterSetup {
  const char* name;
  Adapter adapter;
  int16_t detected;  // what display detection finds
  uint16_t text_segment;
  int16_t text_mode;
};
inline const AdapterSetup kVga{"vga", Adapter::Vga, 5, 0xB800, 3};
inline const AdapterSetup kEga{"ega", Adapter::Ega, 2, 0xB800, 3};
inline const AdapterSetup kCga{"cga", Adapter::Cga, 1, 0xB800, 3};
inline const AdapterSetup kHercules{"hercules", Adapter::Hercules, 3, 0xB000, 7};

// The machine after start-up on `setup`'s adapter with scrtype 0, in text
// mode and in interactive use, with an empty set; the services the test
// may fill in.
inline TestServices& StartMachine(const std::string& keys, const AdapterSetup& setup = kVga) {
  StartHarness(keys, setup.adapter);
  ResetProgramState();
  TestServices& services = InstallTestServices();
  g_detected_adapter = setup.detected;
  g_screen.video_segment = setup.text_segment;
  g_screen.text_mode = setup.text_mode;
  g_screen.startup_mode = setup.text_mode;
  return services;
}

inline void StopMachine() {
  DeleteAllSymbols();
  HeapSetLimit(0);
  StopRecording();
  ResetKeyboard();
  ResetUi();
  StopHarness();
}

// Columns from .. from + count - 1 of a snapshot row (one UTF-8 character
// each).
inline std::string Columns(const std::string& line, int from, int count) {
  std::string text;
  int column = 0;
  for (size_t at = 0; at < line.size(); ++column) {
    size_t length = 1;
    while (at + length < line.size() && (line[at + length] & 0xC0) == 0x80) ++length;
    if (column >= from && column < from + count) text += line.substr(at, length);
    at += length;
  }
  return text;
}

inline std::string TrimRight(const std::string& text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

// Text row `row` of snapshot `name`, blanks cut at the end; "" when there is
// no such snapshot or row.
inline std::string SnapRow(const std::string& name, int row) {
  std::vector<std::string> lines = Lines(ReadSnapshot(name));
  if (static_cast<int>(lines.size()) <= row + 1) return "";
  return TrimRight(lines[row + 1]);
}

// The key script that answers `count` messages, each caught in the snapshot
// mK before its key.
inline std::string Answers(int count, int first = 0) {
  std::string script;
  for (int k = first; k < first + count; ++k) {
    script += "<Snap:m" + std::to_string(k) + "><Enter>";
  }
  return script;
}

// The message of snapshot mK in the text screen's message window.
inline std::string TextMessage(int k) {
  return TrimRight(Columns(SnapRow(Numbered("m", k), 22), 2, 76));
}

}  // namespace editor_test
