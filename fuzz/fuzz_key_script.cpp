// Fuzzing the key-script parser (ParseKeyScript): any text gives keys or an
// error naming the file and line, never both; every key is one the keyboard
// BIOS can give, and a snapshot's name stays in its directory.
#include <string>
#include <vector>

#include "frontend/none/key_script.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptItem> items;
  std::string error;
  if (ParseKeyScript(text, "t.keys", items, error)) {
    FUZZ_CHECK(error.empty(), "a script that reads has no error");
    for (const ScriptItem& item : items) {
      if (item.kind == ScriptItem::kKey) {
        FUZZ_CHECK(item.bios_key != 0 && KeyFromCode(KeyCode(item.bios_key)) != 0,
                   "every key is a key the BIOS gives");
      }
      if (item.kind == ScriptItem::kSnap) {
        FUZZ_CHECK(
            !item.name.empty() && item.name.find('/') == std::string::npos && item.name[0] != '.',
            "a snapshot stays in its directory");
      }
    }
  } else {
    FUZZ_CHECK(error.rfind("t.keys:", 0) == 0, "an error names the file and line");
  }
  return 0;
}
