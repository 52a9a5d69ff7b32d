// Debian's Hershey fonts (hershey-fonts-data), all 32 of them, for the tests
// that read real fonts.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// The paths of the 32 fonts, sorted; empty with `error` set when the folder
// does not hold them all.
inline std::vector<std::string> HersheyFontFiles(std::string& error) {
  std::vector<std::string> files;
  std::error_code failed;
  for (const auto& entry : std::filesystem::directory_iterator(kHersheyFontDir, failed)) {
    if (entry.path().extension() == ".jhf") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  if (files.size() != 32) {
    error = std::string(kHersheyFontDir) + " holds " + std::to_string(files.size()) +
            " .jhf fonts, not 32: install Debian's hershey-fonts-data";
    files.clear();
  }
  return files;
}
