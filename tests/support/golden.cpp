/*
 * Compares screen text with stored golden files and, on a mismatch, keeps the actual screen beside
 * the golden and reports the rows that differ. MatchesGoldenScreen checks the name and the screen
 * first, then either overwrites the golden or reads and compares it. Both sides lack the
 * snapshot's first line, which SnapshotScreen cuts off, so row numbers in the messages count from
 * the first text row.
 */
#include "tests/support/golden.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/none/snapshot.h"
#include "tests/support/harness.h"

namespace {

std::string GoldenDir() {
  return std::string(GLY_TEST_DATA) + "/golden/screens";
}

// Only the exact value "1" turns updating on; with "true" or an empty value the screens are still
// compared.
bool Updating() {
  const char* update = std::getenv("GLY_UPDATE_GOLDEN");
  return update && std::string(update) == "1";
}

// The name becomes part of a path, so a slash or a leading dot is refused: "menu-1.a" passes,
// "../x" does not.
bool ValidName(const std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  for (char ch : name) {
    bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                 ch == '_' || ch == '-' || ch == '.';
    if (!plain) return false;
  }
  return true;
}

// "text row 3" or "attribute row 3" for line `index` of a screen whose
// "attributes" line is line `split`.
std::string Where(size_t index, size_t split) {
  if (index < split) return "text row " + std::to_string(index);
  if (index == split) return "the \"attributes\" line";
  // With the "attributes" line at 25, index 26 is attribute row 26 - 25 - 1 = 0.
  return "attribute row " + std::to_string(index - split - 1);
}

size_t AttributesLine(const std::vector<std::string>& lines) {
  for (size_t k = 0; k < lines.size(); ++k) {
    if (lines[k] == "attributes") return k;
  }
  // Without the marker the split lies past the last line, so Where calls each of these lines a
  // text row.
  return lines.size();
}

// The first few lines that differ, each as the golden and the actual line.
std::string Differences(const std::string& expected, const std::string& actual) {
  std::vector<std::string> want = Lines(expected), got = Lines(actual);
  size_t split = AttributesLine(want);
  std::string text;
  int shown = 0;
  size_t count = std::max(want.size(), got.size());
  // Equal lines do not count towards the limit of four, so a late difference is still found.
  for (size_t k = 0; k < count && shown < 4; ++k) {
    std::string a = k < want.size() ? want[k] : "(no line)";
    std::string b = k < got.size() ? got[k] : "(no line)";
    if (a == b) continue;
    text.append("\n  ").append(Where(k, split)).append(":\n    golden: ").append(a);
    text.append("\n    actual: ").append(b);
    ++shown;
  }
  if (want.size() != got.size()) {
    text.append("\n  ").append(std::to_string(want.size())).append(" lines in the golden file, ");
    text.append(std::to_string(got.size())).append(" in the screen");
  }
  return text;
}

}  // namespace

std::string SnapshotScreen(const std::string& snapshot) {
  size_t end = snapshot.find('\n');
  // A text without a newline has no screen part, so it gives an empty string.
  return end == std::string::npos ? "" : snapshot.substr(end + 1);
}

std::string DisplayScreen() {
  return SnapshotScreen(SnapshotText());
}

::testing::AssertionResult MatchesGoldenScreen(const std::string& name, const std::string& screen) {
  if (!ValidName(name))
    return ::testing::AssertionFailure() << "bad golden name \"" << name << "\"";
  std::string golden = GoldenDir() + "/" + name + ".txt";
  // This must come before the update branch: otherwise a missing snapshot would replace a golden
  // file with nothing.
  if (screen.empty()) {
    return ::testing::AssertionFailure() << name << ": no screen to compare (no snapshot?)";
  }
  if (Updating()) {
    std::filesystem::create_directories(GoldenDir());
    WriteFile(golden, screen);
    return ::testing::AssertionSuccess() << "wrote " << golden;
  }
  bool exists = std::filesystem::exists(golden);
  std::string expected = exists ? ReadFile(golden) : "";
  if (exists && screen == expected) return ::testing::AssertionSuccess();
  std::string beside = GoldenDir() + "/" + name + ".actual";
  WriteFile(beside, screen);
  if (!exists) {
    return ::testing::AssertionFailure() << "no golden file " << golden << "; the screen is in "
                                         << beside << " (GLY_UPDATE_GOLDEN=1 writes the golden)";
  }
  return ::testing::AssertionFailure() << "the screen differs from " << golden << "; see " << beside
                                       << Differences(expected, screen);
}
