// Fuzzing the command-file reader (ReadCommandFile): any bytes set what
// they can and report the rest, and what StoreAll writes of the settings
// then read back gives the same settings, without a message.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "settings/settings.h"

namespace {

// Every setting as StoreAll writes it (all but the batch action).
std::vector<std::string> StoredLines() {
  std::vector<std::string> lines;
  for (int index = 0; index < kSettingCount; ++index) {
    if (std::string(Settings[index].key) == "action") continue;
    char line[kSettingLineSize] = "";
    FUZZ_CHECK(FormatSettingLine(line, sizeof line, index) == 1, "every setting can be written");
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::StartMachine();
  ResetSettings();
  std::string path = fuzz::ScratchFile("IN.CMD", data, size);
  FUZZ_CHECK(ReadCommandFile(path.c_str()) == 1, "a plain file opens");
  std::vector<std::string> lines = StoredLines();
  std::string text;
  for (const std::string& line : lines) text += line;
  std::string stored =
      fuzz::ScratchFile("STORED.CMD", reinterpret_cast<const uint8_t*>(text.data()), text.size());
  ResetSettings();
  int beeps = SpeakerBeeps();
  FUZZ_CHECK(ReadCommandFile(stored.c_str()) == 1, "the stored file opens");
  FUZZ_CHECK(SpeakerBeeps() == beeps, "what StoreAll writes reads back without a message");
  FUZZ_CHECK(StoredLines() == lines, "what StoreAll writes reads back the same");
  ResetSettings();
  return 0;
}
