// Readable, stable names for the cases of parameterised suites, so that
// ctest lists "Items/GoodItemTest.Sets/co1_9_5_1" and not the bytes of a
// case struct, which change from run to run.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>

// The name from the text that tells a case apart ("co1 9=5", case 1 ->
// "co1_9_5_1"): letters and digits kept, every other run one '_', at most 48
// characters ("empty" for none), and the case's index last so that names
// are unique.
inline std::string CaseName(const std::string& text, size_t index) {
  std::string name;
  for (char ch : text) {
    if (name.size() >= 48) break;
    bool keep = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    if (keep) {
      name += ch;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  if (name.empty()) name = "empty";
  if (name.back() != '_') name += '_';
  return name + std::to_string(index);
}

// The name generator of INSTANTIATE_TEST_SUITE_P for cases that print
// themselves (operator<<): the printed text made a name.
struct PrintedCaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::ostringstream text;
    text << info.param;
    return CaseName(text.str(), info.index);
  }
};
