/*
 * Runs the emulated PC without a real display and reads the result back for a test. StartHarness
 * puts the key script into a new temporary folder, resets the machine and attaches a presenter
 * that also leaves its snapshots there; StartTyping then resets screen, keyboard and user
 * interface and installs the test services. The presenter and the folder are shared globals, so
 * there is one harness at a time. Snapshots must be read before StopHarness removes the folder.
 */
#include "tests/support/harness.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "frontend/frontend.h"
#include "frontend/none/headless.h"
#include "frontend/none/snapshot.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "tests/support/test_services.h"
#include "ui/ui.h"

namespace {

std::unique_ptr<Presenter> g_presenter;
std::string g_dir;

}  // namespace

void StartHarness(const std::string& script, Adapter adapter) {
  StopHarness();
  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char templ[] = "/tmp/gly-test-XXXXXX";
  if (!mkdtemp(templ)) std::abort();
  g_dir = templ;
  {
    // The block closes the file, so the script is on disk before the presenter is made.
    std::ofstream file(g_dir + "/script.keys", std::ios::binary);
    file << script;
  }
  PcReset(adapter);
  PlatformOptions options;
  options.adapter = adapter;
  options.keys_file = g_dir + "/script.keys";
  options.snap_dir = g_dir;
  std::string error;
  g_presenter.reset(MakeHeadlessPresenter(options, error));
  if (!g_presenter) {
    std::fprintf(stderr, "harness: %s\n", error.c_str());
    std::abort();
  }
  AttachPresenter(g_presenter.get());
}

void StopHarness() {
  // Detached before it is destroyed, and only if it is still the harness's own.
  if (AttachedPresenter() == g_presenter.get()) AttachPresenter(nullptr);
  g_presenter.reset();
  if (!g_dir.empty()) std::filesystem::remove_all(g_dir);
  g_dir.clear();
}

std::string HarnessDir() {
  return g_dir;
}

std::vector<std::string> ScreenRows() {
  std::vector<std::string> rows;
  DisplayView view = GetDisplayView();
  int count = view.rows > 0 ? view.rows : 25;
  for (int row = 0; row < count; ++row) rows.push_back(ScreenText(row, 0, 80));
  return rows;
}

std::string ScreenText(int row, int col, int count) {
  std::string text;
  // Columns from 80 on are left out, so the text can be shorter than asked for.
  for (int k = col; k < col + count && k < 80; ++k) {
    AppendUtf8(text, Cp437ToUnicode(CellChar(row, k)));
  }
  return text;
}

std::string ScreenAttrs(int row) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string text;
  for (int col = 0; col < 80; ++col) {
    uint8_t attr = CellAttr(row, col);
    // High half first: 0x1F gives "1F".
    text += kHex[attr >> 4];
    text += kHex[attr & 15];
  }
  return text;
}

uint8_t CellChar(int row, int col) {
  return static_cast<uint8_t>(DisplayCell(row, col) & 0xFF);
}
uint8_t CellAttr(int row, int col) {
  return static_cast<uint8_t>(DisplayCell(row, col) >> 8);
}

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened gives the same empty text as an empty one.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final line end adds no empty line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ReadSnapshot(const std::string& name) {
  return ReadFile(g_dir + "/" + name + ".txt");
}

std::string Numbered(const std::string& stem, int k) {
  return stem + std::to_string(k);
}

TestServices& StartTyping(const std::string& script, Adapter adapter) {
  StartHarness(script, adapter);
  ResetTextScreen();
  ResetKeyboard();
  ResetUi();
  return InstallTestServices();
}
