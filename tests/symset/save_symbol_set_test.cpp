// Saving a set: entries in ascending order, only defined symbols, the round
// trip through OPENSYM, the replaced file's mode, and failures that leave
// the old file whole and no temporary file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <set>
#include <string>
#include <vector>

#include "tests/symset/symset_fixture.h"

namespace {

using SaveSymTest = SymsetTest;
using Texts = std::vector<std::string>;

mode_t ModeOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// Writes fail past `bytes` as on a full disk (no signal). For a child only.
void SaveWithFileLimit(const char* name, rlim_t bytes) {
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = {bytes, bytes};
  setrlimit(RLIMIT_FSIZE, &limit);
  SaveSymbolSet(name);
}

TEST_F(SaveSymTest, RoundTripWritesAscendingCodes) {
  std::string b = Entry(66, -1, 9, {{0, 0, OP_MOVE}, {9, 21, OP_DRAW}});
  std::string space = Entry(32, 0, 12, {});
  std::string a = Entry(65, 2, -3, {{-128, 127, OP_MOVE}});
  std::string del = Entry(127, 0, 1, {{1, 2, OP_DRAW}});
  Write("IN.SYM", "SYM" + del + b + space + a);
  ExpectMessages(0);
  ASSERT_EQ(OPENSYM("IN.SYM"), 1);
  ASSERT_EQ(SaveSymbolSet("OUT.SYM"), 1);
  EXPECT_EQ(Read("OUT.SYM"), "SYM" + space + a + b + del);
  EXPECT_EQ(Names(), (std::set<std::string>{"IN.SYM", "OUT.SYM"}));

  // And back again, unchanged.
  DeleteAllSymbols();
  ASSERT_EQ(OPENSYM("OUT.SYM"), 1);
  ASSERT_EQ(SaveSymbolSet("AGAIN.SYM"), 1);
  EXPECT_EQ(Read("AGAIN.SYM"), Read("OUT.SYM"));
}

TEST_F(SaveSymTest, EmptySetIsTheSignatureAlone) {
  ExpectMessages(0);
  ASSERT_EQ(SaveSymbolSet("EMPTY.SYM"), 1);
  EXPECT_EQ(Read("EMPTY.SYM"), "SYM");
}

TEST_F(SaveSymTest, OnlyDefinedSymbolsOf32To127AreWritten) {
  Define(65, 0, 4, {{1, 1, OP_MOVE}});
  Define(10, 0, 4, {{2, 2, OP_MOVE}});  // below the set's codes
  // Header only: the records could not be read.
  DefineHeaderOnly(80, 0, 7, 3);
  ExpectMessages(0);
  ASSERT_EQ(SaveSymbolSet("OUT.SYM"), 1);
  EXPECT_EQ(Read("OUT.SYM"), "SYM" + Entry(65, 0, 4, {{1, 1, OP_MOVE}}));
}

TEST_F(SaveSymTest, NameWithItsOwnDirectoryIgnoresTheDataPath) {
  std::filesystem::create_directory(Path("sub"));
  Define(65, 0, 4, {});
  g_data_path[0] = '\0';
  ExpectMessages(0);
  ASSERT_EQ(SaveSymbolSet((dir_ + "/sub/OUT.SYM").c_str()), 1);
  EXPECT_EQ(Read("sub/OUT.SYM"), "SYM" + Entry(65, 0, 4, {}));
  EXPECT_EQ(Names(), (std::set<std::string>{"sub"}));
}

TEST_F(SaveSymTest, ReplacedFileKeepsItsModeAndNewFileFollowsTheUmask) {
  Define(65, 0, 4, {});
  Write("OLD.SYM", "SYM");
  ASSERT_EQ(chmod(Path("OLD.SYM").c_str(), 0640), 0);
  mode_t old_mask = umask(027);
  ExpectMessages(0);
  EXPECT_EQ(SaveSymbolSet("OLD.SYM"), 1);
  EXPECT_EQ(SaveSymbolSet("NEW.SYM"), 1);
  umask(old_mask);
  EXPECT_EQ(ModeOf(Path("OLD.SYM")), 0640u);
  EXPECT_EQ(ModeOf(Path("NEW.SYM")), 0640u);
  EXPECT_EQ(Read("OLD.SYM"), "SYM" + Entry(65, 0, 4, {}));

  umask(0);
  EXPECT_EQ(SaveSymbolSet("OPEN.SYM"), 1);
  umask(old_mask);
  EXPECT_EQ(ModeOf(Path("OPEN.SYM")), 0666u);
}

TEST_F(SaveSymTest, ExistingFileIsReplacedWhateverTheCaseOfItsName) {
  Define(65, 0, 4, {});
  Write("out.sym", "old contents");
  ExpectMessages(0);
  ASSERT_EQ(SaveSymbolSet("OUT.SYM"), 1);
  EXPECT_EQ(Names(), (std::set<std::string>{"out.sym"}));
  EXPECT_EQ(Read("out.sym"), "SYM" + Entry(65, 0, 4, {}));
}

TEST_F(SaveSymTest, MissingDirectoryIsReportedWithTheFullPath) {
  Define(65, 0, 4, {});
  ExpectMessages(1);
  EXPECT_EQ(SaveSymbolSet("NODIR/OUT.SYM"), 0);
  EXPECT_EQ(Messages(), Texts({"ERROR - Unable to open " + dir_ + "/NODIR/OUT.SYM"}));
  EXPECT_TRUE(Names().empty());
}

// The rename is the last step; when it fails the target is as it was.
TEST_F(SaveSymTest, ANameThatIsNoFileCannotBeOpened) {
  Define(65, 0, 4, {});
  std::filesystem::create_directory(Path("OUT.SYM"));
  Write("OUT.SYM/keep", "x");
  ExpectMessages(1);
  EXPECT_EQ(SaveSymbolSet("OUT.SYM"), 0);
  EXPECT_EQ(Messages(), Texts({"ERROR - Unable to open " + Path("OUT.SYM")}));
  EXPECT_EQ(Names(), (std::set<std::string>{"OUT.SYM"}));
  EXPECT_EQ(Read("OUT.SYM/keep"), "x");
}

// A disk that fills up half-way through the save: a file size limit in a
// child process, whose write then fails as on a full disk.
TEST_F(SaveSymTest, SaveFailingHalfWayLeavesTheOldFileWhole) {
  std::string old_bytes = "SYM" + Entry(33, 0, 3, {{1, 2, OP_MOVE}, {3, 4, OP_DRAW}});
  Write("SET.SYM", old_bytes);
  std::vector<Rec> many;
  for (int k = 0; k < kMaxRecords; ++k) many.push_back({k, -k, k % 2 ? OP_DRAW : OP_MOVE});
  for (int code = kFirstSymbol; code <= kLastSymbol; ++code) Define(code, -5, 20, many);
  PcReset(Adapter::Vga);
  ResetTextScreen();
  ResetUi();
  EXPECT_FATAL_EXIT(SaveWithFileLimit("SET.SYM", 6000), "Write error or disk full");
  EXPECT_EQ(Read("SET.SYM"), old_bytes);
  EXPECT_EQ(Names(), (std::set<std::string>{"SET.SYM"}));
}

// The same when even the last bytes, held back in the stream's buffer,
// cannot be written.
TEST_F(SaveSymTest, SaveFailingAtTheFlushLeavesTheOldFileWhole) {
  std::string old_bytes = "SYM" + Entry(33, 0, 3, {{1, 2, OP_MOVE}});
  Write("SET.SYM", old_bytes);
  // 392 bytes: all in the stream's buffer until the flush. (The limit must
  // leave room for the death test's record of the message.)
  Define(65, 0, 4, std::vector<Rec>(kMaxRecords, Rec{1, 1, OP_DRAW}));
  PcReset(Adapter::Vga);
  ResetTextScreen();
  ResetUi();
  EXPECT_FATAL_EXIT(SaveWithFileLimit("SET.SYM", 200), "Write error or disk full");
  EXPECT_EQ(Read("SET.SYM"), old_bytes);
  EXPECT_EQ(Names(), (std::set<std::string>{"SET.SYM"}));
}

}  // namespace
