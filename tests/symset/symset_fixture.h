// The symbol set tests' fixture: an empty set, a scratch directory that is
// also the data path, and crafted .SYM bytes.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "names/file_names.h"
#include "pc/dos.h"
#include "symset/symbol_set.h"
#include "tests/support/sym_bytes.h"
#include "tests/support/symbols.h"
#include "tests/symset/message_capture.h"

using Rec = SymRec;

// Each test gets an empty symbol set and a new directory, and TearDown removes both. The directory
// is also the data path, so Write, Read and Names work on the same files that code going through
// g_data_path sees. ExpectMessages has to run before Messages, which reads back as many messages
// as were announced.
class SymsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/gly_symset_XXXXXX";
    // mkdtemp writes the final name over the X's, so the pattern has to be a writable array and
    // not a literal.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    DeleteAllSymbols();
    ClearSymbolTable();
    // The closing slash lets a file name follow the path directly.
    std::snprintf(g_data_path, sizeof g_data_path, "%s/", dir_.c_str());
  }
  void TearDown() override {
    StopHarness();
    DeleteAllSymbols();
    g_data_path[0] = '\0';
    g_messages.non_interactive = 0;
    std::error_code ignored;
    // With the error code passed in, a directory that cannot be removed does not throw out of the
    // teardown.
    std::filesystem::remove_all(dir_, ignored);
  }

  // Starts the machine answering exactly `count` messages.
  void ExpectMessages(int count) {
    expected_ = count;
    StartAnsweringMessages(count);
  }
  std::vector<std::string> Messages() const { return AnsweredMessages(expected_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  static const SymbolSlot& Slot(int code) { return g_symbols.slots[code]; }
  // Makes `code` a defined symbol with these records.
  static void Define(int code, int left, int right, const std::vector<Rec>& records) {
    DefineSymbol(code, left, right, SymbolRecords(records));
  }

  std::string dir_;
  int expected_ = 0;
};
