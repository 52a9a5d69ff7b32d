// Debian's Hershey fonts (hershey-fonts-data), all 32 of them, for the tests
// that read real fonts.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

constexpr char kHersheyFontDir[] = "/usr/share/hershey-fonts";

inline const char* const kHersheyFonts[] = {
    "astrology", "cursive",   "cyrilc_1",  "cyrillic",  "futural", "futuram",     "gothgbt",
    "gothgrt",   "gothiceng", "gothicger", "gothicita", "gothitt", "greek",       "greekc",
    "greeks",    "japanese",  "markers",   "mathlow",   "mathupp", "meteorology", "music",
    "rowmand",   "rowmans",   "rowmant",   "scriptc",   "scripts", "symbolic",    "timesg",
    "timesi",    "timesib",   "timesr",    "timesrb",
};

inline std::string FontPath(const std::string& font) {
  return std::string(kHersheyFontDir) + "/" + font + ".jhf";
}

// The whole file; empty with a test failure when it is missing.
inline std::string ReadFont(const std::string& font) {
  std::ifstream in(FontPath(font), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in.is_open() || text.str().empty()) {
    ADD_FAILURE() << FontPath(font)
                  << " is missing: install Debian's hershey-fonts-data (scripts/install-deps)";
    return "";
  }
  return text.str();
}
