// The three saves that replace a file (a symbol set, StoreAll's command file
// and Shift-F4's rewrite of the default one) where the world refuses them: a
// full file system, a read-only directory, a directory where the file should
// be, a file-size limit and no heap left, and through a symbolic link. Each
// failed save leaves the old file byte for byte, no temporary file, and its
// message shown; a save that can be made is whole. (The fault seam walks
// each operation of the replacement in replace_faults_test.)
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "pc/dos.h"
#include "screen/keyboard.h"
#include "settings/settings.h"
#include "symset/symbol_set.h"
#include "tests/settings/settings_fixture.h"
#include "tests/settings/the_three_saves.h"
#include "tests/support/case_names.h"
#include "tests/support/symbols.h"

namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

struct Save {
  const char* name;
  const char* file;  // the file it replaces
  const char* keys;  // what its form is typed before any message
  int (*save)(const std::string& dir);
  std::string old_text;
};

// Shift-F4 copies the old file's lines: with enough of them its new file is
// larger than the file-size limit below, which the test's own snapshots
// stay within.
std::string LongCommandFile() {
  std::string text = "! mine\nco1=10 ! green\nco2=112\n";
  for (int k = 0; k < 200; ++k)
    text += "! a note kept by every save of one setting, line " + std::to_string(k) + "\n";
  return text;
}

const Save kSaves[] = {
    {"SaveSymbolSet", "SET.SYM", "", SaveSet, std::string("SYM\x41\x00\x04\x01\x01\x01\x03", 10)},
    {"StoreAll", "ALL.CMD", "<Enter>y<Enter>", StoreAll, "co1=10\n"},
    {"SAVEINFILE", "GLYMORPH.CMD", "", SaveOneSetting, LongCommandFile()},
};

// Where the world refuses: what it makes of the scratch directory before
// the save (the directory the file is in), and what it undoes after.
// Above a snapshot of the screen (some 6.6 KB), below what the saves write.
constexpr rlim_t kSizeLimit = 8192;

enum class World { FullDisk, ReadOnlyDirectory, FileSizeLimit, NoHeap };
struct Fault {
  const char* name;
  World world;
  // The message of each save (in kSaves' order); empty when the save is
  // made whole regardless, "-" when it is not tried here.
  std::vector<std::string> messages;  // "%s" stands for the directory
};

const Fault kFaults[] = {
    {"FullDisk",
     World::FullDisk,
     {"ERROR - Write error or disk full", "ERROR - Write error or disk full",
      "ERROR - Write error or disk full"}},
    {"ReadOnlyDirectory",
     World::ReadOnlyDirectory,
     {"ERROR - Unable to open %s/SET.SYM", "ERROR - Unable to open %s/ALL.CMD",
      "ERROR - Unable to open temp file %s/GLXXXXXX"}},
    // StoreAll's file (some 500 bytes) is smaller than any limit that lets
    // the snapshots of the messages be written: its failed write is the
    // full disk's, and the program's (tests/tmux, runs_test).
    {"FileSizeLimit",
     World::FileSizeLimit,
     {"ERROR - Write error or disk full", "-", "ERROR - Write error or disk full"}},
    // A set is saved without the heap. Shift-F4's status window needs it;
    // StoreAll's form too, and with none the program ends ("Fatal error -
    // Insufficient memory for menu system") before anything is written,
    // which the memory sweep of the whole program tries.
    {"NoHeap", World::NoHeap, {"", "-", "ERROR - Insufficient memory: OPENSTAT"}},
};

struct Case {
  Save save;
  Fault fault;
};
std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << c.save.name << "_" << c.fault.name;
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (const Fault& fault : kFaults) {
    for (size_t k = 0; k < std::size(kSaves); ++k) {
      if (fault.messages[k] != "-") cases.push_back({kSaves[k], fault});
    }
  }
  return cases;
}

std::string WithDir(const std::string& text, const std::string& dir) {
  std::string out = text;
  size_t at = out.find("%s");
  if (at != std::string::npos) out.replace(at, 2, dir);
  return out;
}

class SaveFaultsTest : public SettingsTest {
 protected:
  void TearDown() override {
    Undo();
    DeleteAllSymbols();
    ResetStoreAll();
    g_default_command_file[0] = '\0';
    ResetKeyboard();
    ResetUi();
    SettingsTest::TearDown();
  }
  // The old file, the set the save writes, and the machine typing `keys`
  // then answering `messages` message boxes.
  void Prepare(const Save& save, const std::string& dir, int messages) {
    WriteFile(dir + "/" + save.file, save.old_text);
    std::string script = save.keys;
    for (int k = 0; k < messages; ++k) script += "<Snap:" + Numbered("m", k) + "><Enter>";
    StartTyping(script);
    DeleteAllSymbols();
    // Enough records that every save writes more than a block.
    std::vector<SymbolRecord> records;
    for (int r = 0; r < 100; ++r) records.push_back({static_cast<int8_t>(r), 1, OP_DRAW});
    for (int code = 33; code < 127; ++code) DefineSymbol(code, 0, 10, records);
  }
  static Names Files(const std::string& dir) {
    Names names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  // A tmpfs of its own under the scratch directory: 1 when mounted.
  bool MountTmpfs(const char* options) {
    mount_ = dir_ + "/mnt";
    fs::create_directory(mount_);
    if (mount("tmpfs", mount_.c_str(), "tmpfs", 0, options) != 0) return false;
    mounted_ = true;
    return true;
  }
  void LiftLimits() {
    if (limited_) {
      setrlimit(RLIMIT_FSIZE, &old_limit_);
      limited_ = false;
    }
    HeapSetLimit(0);
  }
  void Undo() {
    LiftLimits();
    if (mounted_) {
      umount2(mount_.c_str(), MNT_DETACH);
      mounted_ = false;
    }
    if (!read_only_.empty()) {
      chmod(read_only_.c_str(), 0700);
      read_only_.clear();
    }
  }

  std::string mount_;
  bool mounted_ = false;
  bool limited_ = false;
  rlimit old_limit_{};
  std::string read_only_;
};

class SaveFault : public SaveFaultsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SaveFault, LeavesTheOldFileAndNoTemporaryFile) {
  const Save& save = GetParam().save;
  const Fault& fault = GetParam().fault;
  size_t index = 0;
  for (; std::string(kSaves[index].name) != save.name; ++index) {
  }
  const std::string expected_message = fault.messages[index];
  bool fails = !expected_message.empty();
  std::string dir = dir_;
  bool root = geteuid() == 0;
  // Each world is made with the old file in place, then the save is tried.
  switch (fault.world) {
    case World::FullDisk:
      if (!root)
        GTEST_SKIP() << "a full file system needs a tmpfs of its own, which only root can mount";
      ASSERT_TRUE(MountTmpfs("size=64k")) << "cannot mount a tmpfs: " << std::strerror(errno);
      dir = mount_;
      Prepare(save, dir, fails ? 1 : 0);
      {
        // Fill it: whatever is left goes to a filler file.
        FILE* filler = std::fopen((dir + "/filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        std::vector<char> block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        std::fclose(filler);
      }
      break;
    case World::ReadOnlyDirectory:
      if (root) {
        // Root writes in any directory whatever its mode: a read-only
        // mount refuses even root.
        ASSERT_TRUE(MountTmpfs("size=1m")) << "cannot mount a tmpfs: " << std::strerror(errno);
        dir = mount_;
        Prepare(save, dir, fails ? 1 : 0);
        ASSERT_EQ(mount("tmpfs", dir.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
      } else {
        Prepare(save, dir, fails ? 1 : 0);
        read_only_ = dir;
        ASSERT_EQ(chmod(dir.c_str(), 0500), 0);
      }
      break;
    case World::FileSizeLimit:
      Prepare(save, dir, fails ? 1 : 0);
      std::signal(SIGXFSZ, SIG_IGN);
      ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit_), 0);
      {
        rlimit small = old_limit_;
        small.rlim_cur = kSizeLimit;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        limited_ = true;
      }
      break;
    case World::NoHeap:
      Prepare(save, dir, fails ? 1 : 0);
      HeapSetLimit(HeapInUse());
      break;
  }
  Names before = Files(dir);
  int result = save.save(dir);
  LiftLimits();
  EXPECT_EQ(Files(dir), before) << "no temporary file is left";
  std::string text = ReadFile(dir + "/" + save.file);
  if (!fails) {
    EXPECT_EQ(result, 1);
    EXPECT_NE(text, save.old_text) << "the save is made";
    EXPECT_EQ(AnsweredMessages(1), std::vector<std::string>{});
    return;
  }
  // StoreAll reports through its message only.
  if (save.save != StoreAll) {
    EXPECT_EQ(result, 0);
  }
  EXPECT_EQ(text, save.old_text) << "the old file, byte for byte";
  EXPECT_EQ(AnsweredMessages(1), std::vector<std::string>{WithDir(expected_message, dir)});
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveFault, ::testing::ValuesIn(AllCases()), PrintedCaseName());

// A directory where the file should be: nothing is written, the directory
// and what is in it stay, and the save says it cannot open the file.
TEST_F(SaveFaultsTest, ADirectoryInTheFilesPlaceStays) {
  const std::vector<std::string> messages = {"ERROR - Unable to open %s/SET.SYM",
                                             "ERROR - Unable to open %s/ALL.CMD",
                                             "ERROR - Unable to open %s/GLYMORPH.CMD"};
  for (size_t k = 0; k < std::size(kSaves); ++k) {
    const Save& save = kSaves[k];
    SCOPED_TRACE(save.name);
    Prepare(save, dir_, 1);
    fs::remove(dir_ + "/" + save.file);
    fs::create_directory(dir_ + "/" + save.file);
    WriteFile(dir_ + "/" + save.file + "/inside", "kept");
    Names before = Files(dir_);
    save.save(dir_);
    EXPECT_EQ(Files(dir_), before);
    EXPECT_TRUE(fs::is_directory(dir_ + "/" + save.file));
    EXPECT_EQ(ReadFile(dir_ + "/" + save.file + "/inside"), "kept");
    EXPECT_EQ(AnsweredMessages(1), std::vector<std::string>{WithDir(messages[k], dir_)});
    fs::remove_all(dir_ + "/" + save.file);
  }
}

// Through a symbolic link the file it leads to is replaced: the link stays
// a link, the temporary file was beside the real file and is gone.
TEST_F(SaveFaultsTest, ThroughALinkTheFileItLeadsToIsReplaced) {
  fs::create_directory(dir_ + "/real");
  fs::create_directory(dir_ + "/links");
  for (const Save& save : kSaves) {
    SCOPED_TRACE(save.name);
    Prepare(save, dir_ + "/real", 0);
    fs::create_symlink("../real/" + std::string(save.file), dir_ + "/links/" + save.file);
    int result = save.save(dir_ + "/links");
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(fs::is_symlink(dir_ + "/links/" + save.file));
    EXPECT_NE(ReadFile(dir_ + "/real/" + save.file), save.old_text);
    EXPECT_EQ(Files(dir_ + "/real"), Names{save.file});
    EXPECT_EQ(Files(dir_ + "/links"), Names{save.file});
    fs::remove(dir_ + "/links/" + save.file);
    fs::remove(dir_ + "/real/" + save.file);
  }
}

}  // namespace
