// What we write as .jhf, read by Debian's own reader (libhersheyfont's
// hershey_jhf_font_load): every one of the 32 fonts, exported after our
// import, gives the library the same glyphs as our import has, and the same
// as the library makes of Debian's file itself. The library is opened at run
// time (libhersheyfont.so.0 of libhersheyfont0, which libhersheyfont-dev
// brings), so that the test program needs nothing more to link.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "exchange/exchange.h"
#include "symset/symbol_set.h"
#include "tests/exchange/hershey_fonts.h"
#include "tests/exchange/packages.h"
#include "tests/support/case_names.h"

extern "C" {
#include <hersheyfont.h>
}

namespace {

// The library's functions; null when it cannot be opened (`why` says why).
struct HersheyLibrary {
  decltype(&hershey_jhf_font_load) jhf_font_load = nullptr;
  decltype(&hershey_font_glyph) font_glyph = nullptr;
  decltype(&hershey_font_free) font_free = nullptr;
  std::string why;
};

const HersheyLibrary& Library() {
  static const HersheyLibrary library = [] {
    HersheyLibrary opened;
    void* handle = dlopen("libhersheyfont.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      opened.why = std::string(dlerror()) + ": install Debian's libhersheyfont-dev";
      return opened;
    }
    // Kept open for the whole run.
    opened.jhf_font_load =
        reinterpret_cast<decltype(&hershey_jhf_font_load)>(dlsym(handle, "hershey_jhf_font_load"));
    opened.font_glyph =
        reinterpret_cast<decltype(&hershey_font_glyph)>(dlsym(handle, "hershey_font_glyph"));
    opened.font_free =
        reinterpret_cast<decltype(&hershey_font_free)>(dlsym(handle, "hershey_font_free"));
    if (!opened.jhf_font_load || !opened.font_glyph || !opened.font_free) {
      opened.why =
          "libhersheyfont.so.0 lacks hershey_jhf_font_load, hershey_font_glyph or "
          "hershey_font_free";
    }
    return opened;
  }();
  return library;
}

// Fails the test unless the library's functions are there.
#define ASSERT_LIBRARY() \
  ASSERT_TRUE(Library().why.empty()) << "Debian's libhersheyfont: " << Library().why

// A font loaded by the library, freed at the end of the scope.
struct LoadedFont {
  explicit LoadedFont(const std::string& path) : font(Library().jhf_font_load(path.c_str())) {}
  ~LoadedFont() {
    if (font) Library().font_free(font);
  }
  LoadedFont(const LoadedFont&) = delete;
  LoadedFont& operator=(const LoadedFont&) = delete;
  hershey_font* font;
};

// A glyph as the library gives it: its width, then each path's vertices in
// order. The library puts x from the left bearing (x - left) and y up from
// the baseline (9 - y of the file), which is the symbol's y.
std::string LibraryGlyph(hershey_font* font, int code) {
  const hershey_glyph* glyph = Library().font_glyph(font, static_cast<unsigned char>(code));
  std::string text = std::string("width ").append(std::to_string(glyph->width)).append(":");
  unsigned paths = 0;
  for (const hershey_path* path = glyph->paths; path; path = path->next) {
    text += " [";
    for (unsigned k = 0; k < path->nverts; ++k) {
      if (k) text += ' ';
      text.append(std::to_string(path->verts[k].x))
          .append(",")
          .append(std::to_string(path->verts[k].y));
    }
    text += "]";
    ++paths;
  }
  if (paths != glyph->npaths) text.append(" (npaths ").append(std::to_string(glyph->npaths)) += ")";
  return text;
}

// The same from our glyph: a path for each stroke (a move and the draws after
// it).
std::string OurGlyph(const Glyph& glyph) {
  std::string text = "width " + std::to_string(glyph.right - glyph.left) + ":";
  for (size_t k = 0; k < glyph.records.size(); ++k) {
    const SymbolRecord& record = glyph.records[k];
    text += record.op == OP_MOVE ? (k ? "] [" : " [") : " ";
    text += std::to_string(record.x - glyph.left) + "," + std::to_string(record.y);
  }
  if (!glyph.records.empty()) text += "]";
  return text;
}

// `text` in a file of its own, removed at the end of the scope.
struct TemporaryFile {
  TemporaryFile(const std::string& stem, const std::string& text)
      : path(::testing::TempDir() + stem + "_" + std::to_string(getpid()) + ".jhf") {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }
  ~TemporaryFile() { std::remove(path.c_str()); }
  std::string path;
};

class HersheyLibraryTest : public ::testing::TestWithParam<const char*> {};

TEST_P(HersheyLibraryTest, ReadsOurExportAsOurImportAndAsDebiansFile) {
  SKIP_WITHOUT(GLY_HAVE_HERSHEY_FONTS, "hershey-fonts-data");
  ASSERT_LIBRARY();
  const std::string font = GetParam();
  std::string text = ReadFont(font);
  ASSERT_FALSE(text.empty());
  GlyphSet glyphs;
  std::string error, written;
  ASSERT_EQ(ReadJhf(text, FontPath(font).c_str(), 1, glyphs, error), 1) << error;
  ASSERT_EQ(glyphs.size(), 96u);
  ASSERT_EQ(WriteJhf(glyphs, written, error), 1) << error;
  TemporaryFile exported(font, written);
  LoadedFont ours(exported.path);
  LoadedFont debians(FontPath(font));
  ASSERT_NE(ours.font, nullptr) << "the library refuses our export of " << font;
  ASSERT_NE(debians.font, nullptr) << "the library refuses " << FontPath(font);
  int drawn = 0;
  for (const Glyph& glyph : glyphs) {
    SCOPED_TRACE("code " + std::to_string(glyph.code));
    std::string expected = OurGlyph(glyph);
    EXPECT_EQ(LibraryGlyph(ours.font, glyph.code), expected);
    EXPECT_EQ(LibraryGlyph(debians.font, glyph.code), expected);
    EXPECT_EQ(Library().font_glyph(ours.font, static_cast<unsigned char>(glyph.code))->glyphnum,
              static_cast<unsigned>(glyph.code));
    drawn += !glyph.records.empty();
  }
  EXPECT_GT(drawn, 0);
  // Only the 96 lines were written.
  EXPECT_EQ(LibraryGlyph(ours.font, 128), "width 0:");
}

INSTANTIATE_TEST_SUITE_P(Debian, HersheyLibraryTest, ::testing::ValuesIn(kHersheyFonts),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return CaseName(info.param, info.index);
                         });

// Missing codes are written as empty lines, so that the library finds each
// symbol at its own code.
TEST(HersheyLibraryGapsTest, SymbolsAfterMissingCodesKeepTheirCodes) {
  ASSERT_LIBRARY();
  auto record = [](int x, int y, uint8_t op) {
    return SymbolRecord{static_cast<int8_t>(x), static_cast<int8_t>(y), op};
  };
  Glyph a;
  a.code = 65;
  a.left = -9;
  a.right = 9;
  a.records = {record(0, 21, OP_MOVE), record(-8, 0, OP_DRAW), record(0, 21, OP_MOVE),
               record(8, 0, OP_DRAW)};
  Glyph tilde;
  tilde.code = 126;
  tilde.left = -12;
  tilde.right = 12;
  tilde.records = {record(-9, 9, OP_DRAW), record(9, 12, OP_DRAW)};  // from the origin
  std::string text, error;
  ASSERT_EQ(WriteJhf({a, tilde}, text, error), 1) << error;
  TemporaryFile file("gaps", text);
  LoadedFont loaded(file.path);
  ASSERT_NE(loaded.font, nullptr) << text;
  EXPECT_EQ(LibraryGlyph(loaded.font, 65), "width 18: [9,21 1,0] [9,21 17,0]");
  EXPECT_EQ(LibraryGlyph(loaded.font, 126), "width 24: [12,0 3,9 21,12]");
  for (int code = 32; code < 126; ++code) {
    if (code == 65) continue;
    EXPECT_EQ(LibraryGlyph(loaded.font, code), "width 0:") << code;
  }
}

}  // namespace
