// DOS file services on a case-sensitive file system: name mapping, open,
// delete, rename, temporary files, the directory search and its wildcards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pc/dos.h"

namespace {

namespace fs = std::filesystem;

// Small trees of real files are built in a scratch directory, which is also the current one, and
// then reached through the DOS calls under names in another case or with backslashes. Write, Read
// and Names use the standard library and exact host spelling, so what they show of the disk does
// not depend on the calls under test. Upper turns the scratch path itself into a name of the wrong
// case. The current directory belongs to the whole process, so these tests cannot share a process
// with others running at the same time. The search tests add a fixed set of files, while the
// wildcard table touches no disk.
std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Each test runs in a directory of its own, which is also the current one.
class DosFilesTest : public ::testing::Test {
 protected:
  // The old directory is saved before anything can fail, because TearDown runs even after a fatal
  // failure here and goes back to it.
  void SetUp() override {
    old_cwd_ = fs::current_path();
    // mkdtemp writes the name it chose over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/gly_dos_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    // Links in the path are resolved so that dir_ can be compared as text with DosGetCwd and with
    // canonical paths.
    dir_ = fs::canonical(pattern).string();
    fs::current_path(dir_);
  }
  void TearDown() override {
    // The process steps out of the directory before it is removed; the error code form below keeps
    // a failed cleanup from throwing.
    fs::current_path(old_cwd_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  // Missing parent directories are made first. The stream is a temporary that closes at the end of
  // its statement, so the text is in the file when Write returns.
  static void Write(const std::string& path, const std::string& text) {
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // A missing file reads as an empty string, just like an empty one, so tests compare with text
  // that is not empty.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The names in a directory as they are on disk, sorted by bytes.
  static std::vector<std::string> Names(const std::string& dir) {
    std::set<std::string> names;
    // The iterator's order is unspecified, hence the set. Hidden files are included, so a
    // forgotten temporary file shows up whatever its name.
    for (const auto& entry : fs::directory_iterator(dir)) {
      names.insert(entry.path().filename().string());
    }
    return {names.begin(), names.end()};
  }
  // Runs a search to its end and keeps the order in which the names came, so callers check the
  // sorting too.
  static std::vector<std::string> Find(const std::string& mask) {
    std::vector<std::string> names;
    DosFindData data;
    for (int found = DosFindFirst(mask.c_str(), &data); found; found = DosFindNext(&data)) {
      names.push_back(data.name);
    }
    // A search that has run out must have released its state without DosFindClose, and so must one
    // that found nothing.
    EXPECT_EQ(data.state, nullptr);
    return names;
  }

  fs::path old_cwd_;
  // Absolute, with links resolved and no slash at its end, so tests append "/name" to it.
  std::string dir_;
};

TEST_F(DosFilesTest, HostPathFindsEachComponentWhateverItsCase) {
  Write("Sets/Alpha.SYM", "a");
  Write("v1.0/Set.sym", "s");
  Write("Mixed/Deep/File.Cmd", "c");
  Write("both/abc", "lower");
  Write("both/ABC", "upper");
  Write("pick/DATA", "a file that sorts first");
  Write("pick/data/x.txt", "x");
  // The last component of the scratch path lets a case go up with ".." and come back down through
  // a name of the wrong case.
  std::string base = fs::path(dir_).filename().string();
  struct Case {
    std::string dos;
    std::string host;
  };
  // Backslashes come back as slashes, a doubled slash as one, and a slash at the end stays. In
  // "SETS/Nope/../ALPHA.SYM" the first part is found as "Sets", but "Nope" is missing, so the rest
  // is copied as it stands: the ".." is not folded and ALPHA.SYM keeps its capitals although
  // Sets/Alpha.SYM exists. For "BOTH/Abc" neither file matches exactly, and "ABC" wins because 'A'
  // (65) sorts before 'a' (97).
  const Case kCases[] = {
      {"SETS/ALPHA.SYM", "Sets/Alpha.SYM"},
      {"sets\\alpha.sym", "Sets/Alpha.SYM"},
      {"Sets/Alpha.SYM", "Sets/Alpha.SYM"},
      {"./SETS/ALPHA.SYM", "./Sets/Alpha.SYM"},
      {".\\SETS\\ALPHA.SYM", "./Sets/Alpha.SYM"},
      {"SETS/../SETS/ALPHA.SYM", "Sets/../Sets/Alpha.SYM"},
      {"../" + Upper(base) + "/SETS/ALPHA.SYM", "../" + base + "/Sets/Alpha.SYM"},
      {Upper(dir_) + "/SETS/ALPHA.SYM", dir_ + "/Sets/Alpha.SYM"},
      {Upper(dir_) + "\\MIXED\\DEEP\\FILE.CMD", dir_ + "/Mixed/Deep/File.Cmd"},
      {"MIXED\\DEEP\\FILE.CMD", "Mixed/Deep/File.Cmd"},
      {"V1.0/SET.SYM", "v1.0/Set.sym"},
      {"SETS/", "Sets/"},
      {"SETS//ALPHA.SYM", "Sets/Alpha.SYM"},
      // Missing components are kept as spelled, and so is all below them.
      {"SETS/NEW.SYM", "Sets/NEW.SYM"},
      {"NoDir/SETS/ALPHA.SYM", "NoDir/SETS/ALPHA.SYM"},
      {"SETS/Nope/../ALPHA.SYM", "Sets/Nope/../ALPHA.SYM"},
      // An exact match wins; otherwise the first in byte order.
      {"BOTH/abc", "both/abc"},
      {"BOTH/ABC", "both/ABC"},
      {"BOTH/Abc", "both/ABC"},
      // A component with more below it has to be a directory.
      {"PICK/Data/X.TXT", "pick/data/x.txt"},
      {"PICK/Data", "pick/DATA"},
      {"", ""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(DosHostPath(c.dos.c_str()), c.host) << c.dos;
  }
}

TEST_F(DosFilesTest, OpenReadsAndReplacesTheFileOfAnyCase) {
  Write("notes.txt", "old text");
  FILE* in = DosOpen("NOTES.TXT", "rb");
  ASSERT_NE(in, nullptr);
  char buffer[16] = {};
  // One byte less than the buffer is asked for, so the last zero stays as the terminator for the
  // string comparison.
  EXPECT_EQ(std::fread(buffer, 1, sizeof buffer - 1, in), 8u);
  std::fclose(in);
  EXPECT_STREQ(buffer, "old text");

  FILE* out = DosOpen("Notes.Txt", "wb");
  ASSERT_NE(out, nullptr);
  std::fputs("new", out);
  std::fclose(out);
  // Appending after the rewrite tells the cases apart: had either spelling made a file of its own,
  // there would be two names on disk and the text would not be "new+".
  FILE* more = DosOpen("NOTES.TXT", "a");
  ASSERT_NE(more, nullptr);
  std::fputs("+", more);
  std::fclose(more);
  EXPECT_EQ(Names("."), std::vector<std::string>{"notes.txt"});
  EXPECT_EQ(Read("notes.txt"), "new+");
}

TEST_F(DosFilesTest, OpenCreatesAsSpelledUnderExistingDirectories) {
  fs::create_directory("sets");
  // The existing directory is found as "sets", while the new file's name keeps its capitals as
  // given.
  FILE* out = DosOpen("SETS\\New.Sym", "wb");
  ASSERT_NE(out, nullptr);
  std::fclose(out);
  EXPECT_EQ(Names("sets"), std::vector<std::string>{"New.Sym"});
  EXPECT_EQ(DosOpen("MISSING.SYM", "rb"), nullptr);
  // Opening for writing makes the file but not a missing directory above it.
  EXPECT_EQ(DosOpen("NODIR/X.SYM", "wb"), nullptr);
}

TEST_F(DosFilesTest, DirectoriesAreNoFiles) {
  std::filesystem::create_directory(dir_ + "/sub");
  Write(dir_ + "/sub/file", "x");
  EXPECT_EQ(DosOpen((dir_ + "/SUB").c_str(), "rb"), nullptr);
  struct Case {
    std::string name;
    int can_create;
  };
  // A new name in an existing directory can be created; the directory itself, with or without a
  // slash at its end, and the empty name cannot.
  const Case cases[] = {
      {dir_ + "/SUB/FILE", 1},  // an existing file, in any case
      {dir_ + "/sub/new.sym", 1}, {dir_ + "/sub", 0}, {dir_ + "/sub/", 0}, {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(DosCanCreate(c.name.c_str()), c.can_create) << c.name;
}

// Reading takes plain files only: a FIFO would block the open for ever
// (there is no writer) and a device such as /dev/zero has no end. Each is
// refused at once, as a directory is; a link to a plain file still opens.
TEST_F(DosFilesTest, ReadingRefusesFifosAndDevicesAtOnce) {
  // Mode 0600 lets the owner read the FIFO, so a refusal comes from its type and not from its
  // permissions.
  ASSERT_EQ(mkfifo((dir_ + "/pipe.sym").c_str(), 0600), 0);
  // A link reaches the device without making a device node, which would need root.
  fs::create_symlink("/dev/zero", dir_ + "/zero.cmd");
  Write(dir_ + "/plain.sym", "SYM");
  fs::create_symlink(dir_ + "/plain.sym", dir_ + "/link.sym");
  // Before the check, the FIFO's open waited for ever: the alarm ends the
  // test instead of hanging it.
  alarm(10);
  for (const char* name : {"PIPE.SYM", "ZERO.CMD"}) {
    for (const char* mode : {"rb", "r"}) {
      // Cleared so that a value left by an earlier call cannot pass for the expected one.
      errno = 0;
      EXPECT_EQ(DosOpen(name, mode), nullptr) << name << " " << mode;
      EXPECT_EQ(errno, EINVAL) << name;
    }
  }
  // An alarm left pending would end the whole test program during some later test.
  alarm(0);
  FILE* link = DosOpen("LINK.SYM", "rb");
  ASSERT_NE(link, nullptr);
  char text[4] = {};
  // Four bytes are asked for and three exist, which shows that the file ends there; the fourth
  // stays zero and ends the string.
  EXPECT_EQ(std::fread(text, 1, sizeof text, link), 3u);
  EXPECT_STREQ(text, "SYM");
  std::fclose(link);
}

TEST_F(DosFilesTest, DeleteRemovesTheFileOfAnyCase) {
  Write("sub/old.sym", "x");
  EXPECT_EQ(DosDelete("SUB\\OLD.SYM"), 1);
  EXPECT_TRUE(Names("sub").empty());
  EXPECT_EQ(DosDelete("SUB\\OLD.SYM"), 0);
  EXPECT_EQ(DosDelete("SUB"), 0);  // directories are not files
  EXPECT_TRUE(fs::is_directory("sub"));
}

TEST_F(DosFilesTest, RenameReplacesAnExistingTargetOfAnyCase) {
  Write("a.tmp", "new version");
  Write("glymorph.cmd", "old version");
  EXPECT_EQ(DosRename("A.TMP", "GLYMORPH.CMD"), 1);
  // The replaced file keeps the spelling it had on disk, not the one passed to DosRename.
  EXPECT_EQ(Names("."), std::vector<std::string>{"glymorph.cmd"});
  EXPECT_EQ(Read("glymorph.cmd"), "new version");

  Write("sub/b.tmp", "moved");
  // No file matches the target here, so it is created as spelled, under the directory's real name.
  EXPECT_EQ(DosRename("SUB/B.TMP", "Sub/Fresh.Cmd"), 1);
  EXPECT_EQ(Names("sub"), std::vector<std::string>{"Fresh.Cmd"});

  // A missing source must fail before the target is touched.
  EXPECT_EQ(DosRename("GONE.TMP", "GLYMORPH.CMD"), 0);
  EXPECT_EQ(Read("glymorph.cmd"), "new version");
}

TEST_F(DosFilesTest, TempFilesAreUniqueAndInTheirDirectory) {
  fs::create_directory("work");
  struct Case {
    const char* dir;
    std::string shown_prefix;
    std::string host_dir;
  };
  // The name handed back keeps the caller's spelling of the directory and its separator; a slash
  // is added only where "WORK" has none. host_dir is the real spelling, which Read needs.
  const Case kCases[] = {
      {"", "", "."},
      {"WORK", "WORK/", "work"},
      {"WORK\\", "WORK\\", "work"},
      {"./Work/", "./Work/", "work"},
  };
  std::set<std::string> names;
  for (const Case& c : kCases) {
    for (int i = 0; i < 3; ++i) {
      std::string name;
      FILE* file = DosCreateTemp(c.dir, name);
      ASSERT_NE(file, nullptr) << c.dir;
      EXPECT_EQ(std::fputs("data", file) >= 0, true);
      std::fclose(file);
      // Nine characters follow the directory: "GLY" and six that vary. "WORK/" gives 5 + 9 = 14.
      ASSERT_EQ(name.size(), c.shown_prefix.size() + 9) << name;
      EXPECT_EQ(name.substr(0, c.shown_prefix.size() + 3), c.shown_prefix + "GLY") << name;
      std::string unique = name.substr(c.shown_prefix.size());
      EXPECT_EQ(Read(c.host_dir + "/" + unique), "data") << name;
      // Names stay in the set after their files are deleted, so one handed out twice fails even
      // when it is free again.
      EXPECT_TRUE(names.insert(unique).second) << name;
      // The name it gives is one the other services take back.
      EXPECT_EQ(DosDelete(name.c_str()), 1) << name;
    }
  }
  std::string name;
  EXPECT_EQ(DosCreateTemp("NODIR", name), nullptr);
}

// The replacement's own choices; its failures are walked through by the
// tests of the saves that use it.
TEST_F(DosFilesTest, ReplacementGoesBesideTheTargetUnderItsPrefix) {
  fs::create_directory("work");
  std::ofstream("work/set.sym") << "old";
  DosReplacement file;
  ASSERT_EQ(DosReplaceBegin(&file, "WORK/SET.SYM", "SE"), 1);
  EXPECT_EQ(file.temp_name.substr(0, 7), "WORK/SE") << file.temp_name;
  // "WORK/" is 5 characters, the prefix "SE" 2 and the varying part 6, which makes 13.
  EXPECT_EQ(file.temp_name.size(), 13u) << file.temp_name;
  ASSERT_EQ(DosReplaceWriteText(&file, "new"), 1);
  ASSERT_EQ(DosReplaceCommit(&file), 1);
  EXPECT_EQ(Read("work/set.sym"), "new");
  // After the commit the temporary name is gone and the target keeps its lower-case spelling.
  EXPECT_EQ(Names("work"), std::vector<std::string>{"set.sym"});
}

// Saving onto a symbolic link replaces the file it leads to (through a
// chain of links, relative or absolute), with the temporary file beside
// that file, and every link stays a link. A link to nothing makes its file;
// a loop of links is refused and changes nothing.
TEST_F(DosFilesTest, ReplacementThroughLinksReplacesTheFileTheyLeadTo) {
  fs::create_directory("sets");
  fs::create_directory("work");
  std::ofstream("sets/real.sym") << "old";
  // Mode 0640 differs from the 0644 a new file commonly gets, so the check after the commit shows
  // that the old file's mode was carried over.
  fs::permissions("sets/real.sym",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A relative link counts from the directory that holds it, here work, not from the current one.
  // chain.sym adds an absolute hop in front of it.
  fs::create_symlink("../sets/real.sym", "work/link.sym");
  fs::create_symlink(dir_ + "/work/link.sym", "chain.sym");
  for (const char* name : {"WORK/LINK.SYM", "CHAIN.SYM"}) {
    DosReplacement file;
    ASSERT_EQ(DosReplaceBegin(&file, name), 1) << name;
    fs::path temp(file.temp_name);
    // The temporary file's directory may be spelled in several ways, so it is resolved before the
    // comparison.
    EXPECT_EQ(fs::canonical(temp.parent_path()), fs::path(dir_) / "sets") << file.temp_name;
    EXPECT_EQ(temp.filename().string().rfind("GLY", 0), 0u) << file.temp_name;
    // The name itself is the text, so the second round cannot pass on what the first one left in
    // the file.
    ASSERT_EQ(DosReplaceWriteText(&file, name), 1);
    ASSERT_EQ(DosReplaceCommit(&file), 1);
    EXPECT_EQ(Read("sets/real.sym"), name);
    EXPECT_TRUE(fs::is_symlink("work/link.sym"));
    EXPECT_TRUE(fs::is_symlink("chain.sym"));
    EXPECT_EQ(fs::status("sets/real.sym").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(Names("sets"), std::vector<std::string>{"real.sym"});
    EXPECT_EQ(Names("work"), std::vector<std::string>{"link.sym"});
  }
  // Only the file is missing; the directory the link points into exists.
  fs::create_symlink("sets/new.sym", "dangling.sym");
  DosReplacement made;
  ASSERT_EQ(DosReplaceBegin(&made, "DANGLING.SYM"), 1);
  ASSERT_EQ(DosReplaceWriteText(&made, "made"), 1);
  ASSERT_EQ(DosReplaceCommit(&made), 1);
  EXPECT_EQ(Read("sets/new.sym"), "made");
  EXPECT_TRUE(fs::is_symlink("dangling.sym"));
  fs::create_symlink("loop2.sym", "loop1.sym");
  fs::create_symlink("loop1.sym", "loop2.sym");
  DosReplacement loop;
  EXPECT_EQ(DosReplaceBegin(&loop, "LOOP1.SYM"), 0);
  EXPECT_EQ(loop.error, DOS_REPLACE_CREATE);
  EXPECT_TRUE(fs::is_symlink("loop1.sym"));
  EXPECT_EQ(Names("."), (std::vector<std::string>{"chain.sym", "dangling.sym", "loop1.sym",
                                                  "loop2.sym", "sets", "work"}));
}

// Root saving another user's file leaves it theirs (owner and group); a
// hard link is not kept: the name saved gets the new file, the other name
// keeps the old one.
TEST_F(DosFilesTest, ReplacementKeepsTheOwnerForRootAndBreaksHardLinks) {
  std::ofstream("set.sym") << "old";
  // Both names now share one file. Writing into it in place would change other.sym as well, which
  // the later reads would show.
  fs::create_hard_link("set.sym", "other.sym");
  bool root = geteuid() == 0;
  if (root) {
    // Giving a file away takes root. The ids need no account behind them and differ from root's
    // own, so they cannot come out right by chance.
    ASSERT_EQ(chown("set.sym", 12345, 23456), 0);
  }
  DosReplacement file;
  ASSERT_EQ(DosReplaceBegin(&file, "SET.SYM"), 1);
  ASSERT_EQ(DosReplaceWriteText(&file, "new"), 1);
  ASSERT_EQ(DosReplaceCommit(&file), 1);
  EXPECT_EQ(Read("set.sym"), "new");
  EXPECT_EQ(Read("other.sym"), "old");
  struct stat st;
  ASSERT_EQ(stat("set.sym", &st), 0);
  // The skip comes after the checks of the contents, so those run for every user and only the
  // ownership is left out.
  if (!root) GTEST_SKIP() << "not root: the owner kept by a root's save is not tried";
  EXPECT_EQ(st.st_uid, 12345u);
  EXPECT_EQ(st.st_gid, 23456u);
}

TEST_F(DosFilesTest, CancelledReplacementRemovesItsFile) {
  std::ofstream("T.CMD") << "old";
  DosReplacement cancelled;
  ASSERT_EQ(DosReplaceBegin(&cancelled, "T.CMD", "T."), 1);
  // The unfinished text goes to the temporary file alone, so the target still reads "old" after
  // the cancel.
  DosReplaceWriteText(&cancelled, "half");
  DosReplaceCancel(&cancelled);
  EXPECT_EQ(Names("."), std::vector<std::string>{"T.CMD"});
  EXPECT_EQ(Read("T.CMD"), "old");
  // Nothing is left open to be ended twice.
  EXPECT_EQ(DosReplaceCommit(&cancelled), 0);
}

TEST_F(DosFilesTest, ReplacementInAMissingDirectoryShowsWhereItWasTried) {
  DosReplacement file;
  EXPECT_EQ(DosReplaceBegin(&file, "NODIR/SET.SYM"), 0);
  EXPECT_EQ(file.error, DOS_REPLACE_CREATE);
  // Creation failed, so the X's of the pattern are still unfilled, behind the default prefix
  // "GLY". The name stays set for a caller to show, while the file pointer is null.
  EXPECT_EQ(file.temp_name, "NODIR/GLYXXXXXX");
  EXPECT_EQ(file.file, nullptr);
}

TEST_F(DosFilesTest, CurrentDirectoryAndProgramPath) {
  EXPECT_EQ(DosGetCwd(), dir_);
  // The root is the one directory whose path ends in a slash.
  fs::current_path("/");
  EXPECT_EQ(DosGetCwd(), "/");
  fs::current_path(dir_);

  std::string program = DosProgramPath();
  ASSERT_FALSE(program.empty());
  EXPECT_EQ(program[0], '/');
  struct stat mine, self;
  ASSERT_EQ(stat(program.c_str(), &mine), 0);
  // On Linux this link leads to the running program. Inode and device together identify a file, so
  // the test holds however the path is spelled.
  ASSERT_EQ(stat("/proc/self/exe", &self), 0);
  EXPECT_EQ(mine.st_ino, self.st_ino);
  EXPECT_EQ(mine.st_dev, self.st_dev);
}

TEST(DosWildcardTest, MatchesAsDosDoes) {
  struct Case {
    const char* pattern;
    const char* name;
    int match;
  };
  const Case kCases[] = {
      {"*.*", "GLYMORPH.SYM", 1},
      {"*.*", "readme", 1},  // no dot at all, as DOS
      {"*.*", "a.b.c", 1},
      {"*", "a.b", 1},
      {"*.", "readme", 1},
      {"*.", "read.me", 0},
      {"*.SYM", "set.sym", 1},
      {"*.SYM", "Set.Sym", 1},
      {"*.SYM", "old.set.sym", 1},
      {"*.SYM", "sym", 0},
      {"*.SYM", "set.symx", 0},
      {"*.SYM", "set.sy", 0},
      {"*.SYM", "set.cmd", 0},
      {"?.SYM", "a.sym", 1},
      {"?.SYM", "ab.sym", 0},
      {"?.SYM", ".sym", 0},
      {"??X.*", "abx", 1},
      {"??X.*", "abx.cmd", 1},
      {"??X.*", "abxy", 0},
      {"FOO.*", "foo", 1},
      {"FOO.*", "foobar", 0},
      {"A*B", "axxb", 1},
      {"A*B", "axxbc", 0},
      {"*A*A", "BAAXA", 1},  // the first '*' has to give back
      {"S*T*.SYM", "sxtyt.sym", 1},
      {"GLYMORPH.CMD", "glymorph.cmd", 1},
      {"GLYMORPH.CMD", "glymorph.cmdx", 0},
      {"", "", 1},
      {"", "a", 0},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(DosWildcardMatch(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
  }
}

// Adds files whose names differ only in case, a hidden file, a subdirectory, and directories and
// links that match "*.SYM" by name.
class DosFindTest : public DosFilesTest {
 protected:
  void SetUp() override {
    // This has to come first: it moves into the scratch directory, and the relative names below
    // would otherwise land where the tests were started.
    DosFilesTest::SetUp();
    for (const char* name : {"b.sym", "A.SYM", "c.Sym", "ab.sym", "AB.SYM", "x.tar.sym", "readme",
                             "notes.txt", ".hidden.sym", "Sub/one.sym", "Sub/Two.SYM"}) {
      // Each file holds its own path as text, so its size is the length of that path; the size
      // checks rely on this.
      Write(name, name);
    }
    fs::create_directory("dir.sym");
    // Of the entries made here, only this link leads to a plain file, and it alone is listed; the
    // directory, the dangling link and the link to a directory are left out.
    fs::create_symlink("b.sym", "link.sym");
    fs::create_symlink("nowhere", "dangling.sym");
    fs::create_directory_symlink("Sub", "dirlink.sym");
  }
};

TEST_F(DosFindTest, ListsPlainFilesInSteadyOrder) {
  using Names = std::vector<std::string>;
  struct Case {
    std::string mask;
    Names names;
  };
  // Names sort without regard to case, and bytes decide between equal ones: "one.sym" comes before
  // "Two.SYM" although 'T' (84) is below 'o' (111), and "AB.SYM" before "ab.sym". Results carry no
  // directory part. The hidden file is missing even under "*.*", and a mask ending in a slash
  // finds nothing.
  const Case kCases[] = {
      {"*.SYM", {"A.SYM", "AB.SYM", "ab.sym", "b.sym", "c.Sym", "link.sym", "x.tar.sym"}},
      {"*.*",
       {"A.SYM", "AB.SYM", "ab.sym", "b.sym", "c.Sym", "link.sym", "notes.txt", "readme",
        "x.tar.sym"}},
      {"*.", {"readme"}},
      {"?.SYM", {"A.SYM", "b.sym", "c.Sym"}},
      {"??.sym", {"AB.SYM", "ab.sym"}},
      {"R?ADME", {"readme"}},
      {"*.TXT", {"notes.txt"}},
      {"SUB/*.SYM", {"one.sym", "Two.SYM"}},
      {"sub\\T*.*", {"Two.SYM"}},
      {"./SUB/*.*", {"one.sym", "Two.SYM"}},
      {Upper(dir_) + "\\SUB\\*.SYM", {"one.sym", "Two.SYM"}},
      {"*.CMD", {}},
      {"NODIR/*.*", {}},
      {"SUB/", {}},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Find(c.mask), c.names) << c.mask;
  }
}

TEST_F(DosFindTest, ReportsSizesAndCanBeEndedEarly) {
  DosFindData data;
  // Three files match; the search is closed after two, while its state is still held.
  ASSERT_EQ(DosFindFirst("?.SYM", &data), 1);
  EXPECT_STREQ(data.name, "A.SYM");
  EXPECT_EQ(data.size, 5);
  ASSERT_EQ(DosFindNext(&data), 1);
  EXPECT_STREQ(data.name, "b.sym");
  EXPECT_NE(data.state, nullptr);
  DosFindClose(&data);
  EXPECT_EQ(data.state, nullptr);
  DosFindClose(&data);  // a second close is harmless

  ASSERT_EQ(DosFindFirst("SUB/TWO.SYM", &data), 1);
  EXPECT_STREQ(data.name, "Two.SYM");
  // The file's text is "Sub/Two.SYM": 4 characters for the directory and 7 for the name.
  EXPECT_EQ(data.size, 11);
  EXPECT_EQ(DosFindNext(&data), 0);
  EXPECT_EQ(data.state, nullptr);
  // Asking again after the end gives 0 once more, with the state already released.
  EXPECT_EQ(DosFindNext(&data), 0);
}

TEST_F(DosFindTest, EmptyDirectoryPartMeansTheCurrentOne) {
  // Moving away is fine here, because TearDown goes back to the saved directory and removes the
  // tree by its absolute path.
  fs::current_path("Sub");
  EXPECT_EQ(Find("*.*"), (std::vector<std::string>{"one.sym", "Two.SYM"}));
  EXPECT_EQ(Find("../?.SYM"), (std::vector<std::string>{"A.SYM", "b.sym", "c.Sym"}));
}

}  // namespace
