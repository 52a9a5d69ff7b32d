// For the tests of the layers that report through the message routines: the
// machine with a key script that answers a given number of messages, each
// caught in a snapshot, and the fatal exit of a run without a user.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "tests/support/harness.h"
#include "tests/support/test_services.h"
#include "ui/ui.h"

// Starts the machine, in interactive use, with a key script that types
// `keys` and then answers exactly `count` messages. One more message ends
// the run with "keys exhausted", which fails the test.
inline void StartAnsweringMessages(int count, const std::string& keys = "") {
  std::string script = keys;
  for (int k = 0; k < count; ++k) {
    script.append("<Snap:m").append(std::to_string(k)).append("><Enter>");
  }
  StartTyping(script);
}

// The messages answered so far: row 22 of each snapshot from column 2, as
// "ERROR - ..." with the trailing blanks cut.
inline std::vector<std::string> AnsweredMessages(int count) {
  std::vector<std::string> texts;
  for (int k = 0; k < count; ++k) {
    std::string snapshot = ReadSnapshot(Numbered("m", k));
    if (snapshot.empty()) break;
    std::istringstream lines(snapshot);
    std::string line;
    for (int n = 0; n <= 23 && std::getline(lines, line); ++n) {
    }
    // Columns 2..77, inside the frame; each column is one UTF-8 character.
    std::string text;
    int column = 0;
    for (size_t at = 0; at < line.size(); ++column) {
      size_t length = 1;
      while (at + length < line.size() && (line[at + length] & 0xC0) == 0x80) ++length;
      if (column >= 2 && column <= 77) text += line.substr(at, length);
      at += length;
    }
    size_t end = text.find_last_not_of(' ');
    text = end == std::string::npos ? "" : text.substr(0, end + 1);
    texts.push_back(text);
  }
  return texts;
}

// `text` as a POSIX extended regular expression that matches only itself.
inline std::string LiteralRegex(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (std::string("\\.[](){}*+?^$|").find(ch) != std::string::npos) out += '\\';
    out += ch;
  }
  return out;
}

// Runs `statement` in a forked child without a user and with its standard
// output joined to standard error, where the death test finds the last line
// of the program.
#define EXPECT_FATAL_EXIT(statement, text) \
  EXPECT_EXIT(                             \
      {                                    \
        g_messages.non_interactive = 1;    \
        dup2(2, 1);                        \
        statement;                         \
      },                                   \
      ::testing::ExitedWithCode(1), LiteralRegex(std::string("Fatal error - ") + (text)) + "$")
