// File-name rules: the default extension, upper case and leading blanks of
// AddDefaultExtension, and the data path of ResolveDataPath, with the Linux
// mapping (extensions only in the last component, '/' as a separator).
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "names/file_names.h"
#include "tests/support/case_names.h"

namespace {

// Copies each row of a table into writable buffers, calls AddDefaultExtension or ResolveDataPath
// and compares the whole result. The first edits the name in place and returns the index where its
// extension begins or would be added; the second writes g_data_path and the name into a buffer of
// kFullPathSize. Single tests after each table cover the room in the buffer, a missing terminator
// and output over input. g_data_path is global, so a test that sets it empties it again.
struct ExtensionCase {
  const char* name;
  const char* ext;
  const char* expected;
  // Counted in the result, after leading blanks are dropped: "  abc" gives 3, not 5. It is the
  // dot's index when the name has an extension ("abc.x" gives 3), else the length before the
  // addition.
  int position;
};
std::ostream& operator<<(std::ostream& out, const ExtensionCase& c) {
  return out << '"' << c.name << "\" + " << c.ext;
}

class AddDefaultExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(AddDefaultExtensionTest, ChangesTheNameInPlace) {
  const ExtensionCase& c = GetParam();
  char name[80];
  std::strcpy(name, c.name);
  EXPECT_EQ(AddDefaultExtension(name, c.ext), c.position);
  EXPECT_STREQ(name, c.expected);
}

// A single dot at the end counts as an extension, so "abc." gets nothing more. Two dots together
// do not: "a..b" and "sets/.." both have .SYM added at their full length, 4 and 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddDefaultExtensionTest,
    ::testing::Values(
        // The rules as a DOS user knows them.
        ExtensionCase{"  abc", ".SYM", "ABC.SYM", 3}, ExtensionCase{"abc.x", ".SYM", "ABC.X", 3},
        ExtensionCase{"..\\abc", ".SYM", "..\\ABC.SYM", 6}, ExtensionCase{"", ".SYM", "", 0},
        ExtensionCase{" \t ", ".SYM", "", 0}, ExtensionCase{"\tdemo", ".SYM", "DEMO.SYM", 4},
        ExtensionCase{"x.sym", ".SYM", "X.SYM", 1}, ExtensionCase{"abc.", ".SYM", "ABC.", 3},
        ExtensionCase{"a..b", ".SYM", "A..B.SYM", 4},
        ExtensionCase{".\\abc", ".CMD", ".\\ABC.CMD", 5},
        // Only ASCII letters change case.
        ExtensionCase{"caf\x82", ".SYM", "CAF\x82.SYM", 4},
        // Linux: dots in directories are not the file's extension.
        ExtensionCase{"../abc", ".SYM", "../ABC.SYM", 6},
        ExtensionCase{"./abc", ".SYM", "./ABC.SYM", 5},
        ExtensionCase{"sets/v1.0/abc", ".SYM", "SETS/V1.0/ABC.SYM", 13},
        ExtensionCase{"C:\\V1.0\\SET", ".SYM", "C:\\V1.0\\SET.SYM", 11},
        ExtensionCase{"/home/u/.sets/demo", ".SYM", "/HOME/U/.SETS/DEMO.SYM", 18},
        ExtensionCase{"dir/.hidden", ".SYM", "DIR/.HIDDEN", 4},
        ExtensionCase{"sets/..", ".SYM", "SETS/...SYM", 7},
        // The start-up's use: find where the program's extension goes.
        ExtensionCase{"/opt/tools/glymorph", "", "/OPT/TOOLS/GLYMORPH", 19},
        ExtensionCase{"C:\\TOOLS\\GLYMORPH.EXE", "", "C:\\TOOLS\\GLYMORPH.EXE", 17}),
    PrintedCaseName());

TEST(AddDefaultExtension, PositionLetsTheCallerReplaceTheExtension) {
  char name[80] = "C:\\TOOLS\\GLYMORPH.EXE";
  int at = AddDefaultExtension(name, "");
  std::strcpy(name + at, ".CMD");
  EXPECT_STREQ(name, "C:\\TOOLS\\GLYMORPH.CMD");
}

// The buffers are exactly as large as the capacity, so that the sanitizer
// sees any store past them.
TEST(AddDefaultExtension, AppendsOnlyAnExtensionThatFits) {
  // 75 letters, 4 for .SYM and the terminator make exactly 80. With 76 below, one byte is lacking:
  // the extension is left out whole, not cut, and the name is still put in upper case.
  std::vector<char> fits(80);
  std::string base(75, 'a');
  std::strcpy(fits.data(), base.c_str());
  EXPECT_EQ(AddDefaultExtension(fits.data(), ".SYM", fits.size()), 75);
  EXPECT_EQ(std::string(fits.data()), std::string(75, 'A') + ".SYM");

  std::vector<char> full(80);
  std::string longer(76, 'b');
  std::strcpy(full.data(), longer.c_str());
  EXPECT_EQ(AddDefaultExtension(full.data(), ".SYM", full.size()), 76);
  EXPECT_EQ(std::string(full.data()), std::string(76, 'B'));
}

TEST(AddDefaultExtension, TerminatesAnUnterminatedBuffer) {
  std::vector<char> name = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  // All 8 bytes are letters, so the last one, h, gives way to the terminator and 7 remain.
  EXPECT_EQ(AddDefaultExtension(name.data(), ".SYM", name.size()), 7);
  EXPECT_STREQ(name.data(), "ABCDEFG");
}

struct PathCase {
  const char* data_path;
  const char* name;
  const char* expected;
};
std::ostream& operator<<(std::ostream& out, const PathCase& c) {
  return out << c.data_path << " + " << c.name;
}

class ResolveDataPathTest : public ::testing::TestWithParam<PathCase> {
 protected:
  void TearDown() override { g_data_path[0] = '\0'; }
};

TEST_P(ResolveDataPathTest, PutsTheDataPathBeforeBareNames) {
  const PathCase& c = GetParam();
  std::strcpy(g_data_path, c.data_path);
  char out[kFullPathSize];
  // Filled so that a terminator ResolveDataPath does not write cannot be there by chance.
  std::memset(out, 'x', sizeof out);
  ResolveDataPath(out, c.name);
  EXPECT_STREQ(out, c.expected);
}

// A name stays as it is when it begins with a separator, a drive and colon, or a dot or two and a
// separator. A separator further in does not count: SUB/ABC.SYM is still joined to the path.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveDataPathTest,
    ::testing::Values(PathCase{"C:\\SETS\\", "ABC.SYM", "C:\\SETS\\ABC.SYM"},
                      PathCase{"C:\\SETS\\", "A:ABC.SYM", "A:ABC.SYM"},
                      PathCase{"C:\\SETS\\", "\\ABC.SYM", "\\ABC.SYM"},
                      PathCase{"C:\\SETS\\", ".\\ABC.SYM", ".\\ABC.SYM"},
                      PathCase{"C:\\SETS\\", "..\\ABC.SYM", "..\\ABC.SYM"},
                      PathCase{"/srv/sets/", "/tmp/ABC.SYM", "/tmp/ABC.SYM"},
                      PathCase{"/srv/sets/", "./ABC.SYM", "./ABC.SYM"},
                      PathCase{"/srv/sets/", "SUB/ABC.SYM", "/srv/sets/SUB/ABC.SYM"},
                      // Blanks before the marker are looked past and kept.
                      PathCase{"/srv/sets/", " \t/ABC.SYM", " \t/ABC.SYM"},
                      PathCase{"/srv/sets/", "  ABC.SYM", "/srv/sets/  ABC.SYM"},
                      PathCase{"/srv/sets/", "", "/srv/sets/"},
                      // A path from a command file is joined as written.
                      PathCase{"sets", "ABC.SYM", "setsABC.SYM"},
                      PathCase{"", "ABC.SYM", "ABC.SYM"}),
    PrintedCaseName());

TEST(ResolveDataPath, CutsALongResultTo159Characters) {
  std::string path(79, 'p');
  std::strcpy(g_data_path, path.c_str());
  std::string name(120, 'n');
  std::vector<char> out(kFullPathSize);
  ResolveDataPath(out.data(), name.c_str());
  // 79 and 120 characters would make 199. The path is kept whole and the name loses its last 40,
  // which leaves 79 + 80 = 159 and the terminator.
  EXPECT_EQ(std::string(out.data()), path + std::string(80, 'n'));
  g_data_path[0] = '\0';
}

TEST(ResolveDataPath, MayWriteIntoTheBufferOfTheName) {
  std::strcpy(g_data_path, "/srv/sets/");
  char name[kFullPathSize] = "DEMO.SYM";
  // The path's 10 characters go where the name's 8 stand, so the name has to be moved or copied
  // before the path is written.
  ResolveDataPath(name, name);
  EXPECT_STREQ(name, "/srv/sets/DEMO.SYM");
  g_data_path[0] = '\0';
}

}  // namespace
