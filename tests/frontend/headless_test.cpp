// The headless presenter: key scripts typed paced and ahead, snapshots, and
// whole runs of the program through it.
#include "frontend/none/headless.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "frontend/none/snapshot.h"
#include "pc/host.h"
#include "pc/machine.h"

#include "tests/support/harness.h"

namespace fs = std::filesystem;

namespace {

// Characters, not bytes, of a UTF-8 line.
size_t Utf8Length(const std::string& line) {
  size_t n = 0;
  // A UTF-8 continuation byte has the form 10xxxxxx, so masking it with 0xC0 gives 0x80 and it
  // adds nothing. The three bytes of a box corner therefore count as 1, for the lead byte.
  for (unsigned char ch : line) n += (ch & 0xC0) != 0x80;
  return n;
}

// Gives each test a new directory under /tmp and removes it with its contents afterwards, so
// scripts and snapshots of one test cannot be found by another.
class Scratch : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char templ[] = "/tmp/gly-headless-XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir_ = templ;
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the presenter is detached while
    // the object it points to still exists.
    AttachPresenter(nullptr);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

// --- the presenter in this process -----------------------------------------

class HeadlessFeed : public Scratch {
 protected:
  // Resets the machine first, then builds the presenter from a script file and attaches it. A
  // script that cannot be used gives a null presenter and a reason in error, and the assertion
  // returns before the null is attached.
  void Start(const std::string& script) {
    PcReset(Adapter::Vga);
    WriteFile(dir_ / "t.keys", script);
    PlatformOptions options;
    options.keys_file = (dir_ / "t.keys").string();
    options.snap_dir = dir_.string();
    std::string error;
    presenter_.reset(MakeHeadlessPresenter(options, error));
    ASSERT_TRUE(presenter_) << error;
    AttachPresenter(presenter_.get());
  }
  // Uses keyboard interrupt 16h, function 0, which waits for a key and takes it out of the buffer.
  // This is the wait that lets a paced script hand over its next key.
  int Read() {
    REGS r{};
    r.h.ah = 0;
    Int86(0x16, &r, &r);
    return KeyCode(r.x.ax);
  }
  // Function 1 looks at the next key without removing it.
  int Peek() {
    REGS r{};
    r.h.ah = 1;
    Int86(0x16, &r, &r);
    // Bit 0x40 of the flags is the zero flag, set when no key is waiting; AX then holds no key, so
    // 0 is returned instead.
    return (r.x.flags & 0x40) ? 0 : KeyCode(r.x.ax);
  }
  bool Snapped(const char* name) { return fs::exists(dir_ / (std::string(name) + ".txt")); }
  // Owns the presenter; AttachPresenter gets only the raw pointer, so this must stay alive until
  // TearDown detaches it.
  std::unique_ptr<Presenter> presenter_;
};

TEST_F(HeadlessFeed, PacedKeysComeOnlyWhenTheProgramWaits) {
  Start("ab");
  EXPECT_EQ(Peek(), 0) << "a peek in the middle of drawing sees nothing";
  EXPECT_EQ(Read(), 'a');
  EXPECT_EQ(Peek(), 0);
  EXPECT_EQ(Read(), 'b');
}

// The first peek loads Esc and x but stops at the Paced mark. The count of 2 also shows that a
// peek takes nothing out.
TEST_F(HeadlessFeed, AheadKeysAreWaitingAtThePeek) {
  Start("<Ahead><Esc>x<Paced>y");
  EXPECT_EQ(Peek(), 27);
  EXPECT_EQ(KeyboardCount(), 2);
  EXPECT_EQ(Read(), 27);
  EXPECT_EQ(Read(), 'x');
  EXPECT_EQ(Peek(), 0) << "paced again";
  EXPECT_EQ(Read(), 'y');
}

TEST_F(HeadlessFeed, PacedSnapshotIsWrittenAtTheNextRead) {
  Start("a<Snap:one>b");
  EXPECT_EQ(Read(), 'a');
  EXPECT_EQ(Peek(), 0);
  EXPECT_FALSE(Snapped("one")) << "a paced snapshot waits for a read";
  EXPECT_EQ(Read(), 'b');
  EXPECT_TRUE(Snapped("one"));
}

// The first peek loads a and stops at the snapshot. The second writes it and goes on to b, and
// since neither peek removes a, two keys are then waiting.
TEST_F(HeadlessFeed, AheadSnapshotWaitsForTheNextReadOrPeek) {
  Start("<Ahead>a<Snap:two>b");
  EXPECT_EQ(Peek(), 'a');
  EXPECT_FALSE(Snapped("two")) << "not in the same look as the keys before it";
  EXPECT_EQ(Peek(), 'a');
  EXPECT_TRUE(Snapped("two"));
  EXPECT_EQ(KeyboardCount(), 2);
}

// The script types 20 letters, a to t, but the keyboard buffer holds 15. The other five must
// follow in order as reads make room, with none lost.
TEST_F(HeadlessFeed, AheadKeysBeyondTheBufferWaitForRoom) {
  std::string script = "<Ahead>";
  for (int i = 0; i < 20; ++i) script += static_cast<char>('a' + i);
  Start(script);
  EXPECT_EQ(Peek(), 'a');
  EXPECT_EQ(KeyboardCount(), 15);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Read(), 'a' + i);
}

TEST_F(HeadlessFeed, ClockTicksPassAtOnce) {
  Start("");
  REGS r{};
  Int86(0x1A, &r, &r);
  // Interrupt 1Ah, function 0, returns the tick count with its high word in CX and its low word in
  // DX. Each call moves the clock on by one, so a program that polls for a delay gets through it
  // without real waiting.
  uint32_t first = static_cast<uint32_t>(r.x.cx) << 16 | r.x.dx;
  r = REGS{};
  Int86(0x1A, &r, &r);
  EXPECT_EQ((static_cast<uint32_t>(r.x.cx) << 16 | r.x.dx), first + 1);
}

TEST_F(HeadlessFeed, UsedUpScriptEndsTheRunWithCode3) {
  // The statement runs in a child process, since it ends the process. The snapshot it leaves on
  // disk can still be checked by the parent afterwards.
  EXPECT_EXIT(
      {
        Start("a");
        Read();
        Read();
      },
      ::testing::ExitedWithCode(3), "keys exhausted");
  EXPECT_TRUE(Snapped("exhausted"));
}

TEST_F(HeadlessFeed, SnapshotFormat) {
  Start("");
  REGS r{};
  r.h.ah = 0x02;
  r.x.dx = 0x0503;  // row 5, column 3
  Int86(0x10, &r, &r);
  r = REGS{};
  r.h.ah = 0x09;
  r.h.al = 201;  // double top-left corner
  r.h.bl = 0x1E;
  // Two copies are written. Function 09h does not move the cursor, which is why the header still
  // reports 5,3.
  r.x.cx = 2;
  Int86(0x10, &r, &r);
  std::vector<std::string> lines = Lines(SnapshotText());
  // One header, 25 text rows, the word "attributes" and 25 attribute rows make 52 lines. Screen
  // row r is thus lines[1 + r] as text and lines[27 + r] as attributes.
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[0], "mode 03 cursor 5,3 shape 0607 beeps 0");
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(Utf8Length(lines[1 + row]), 80u) << row;
    // Each of the 80 cells gives two hex digits.
    EXPECT_EQ(lines[27 + row].size(), 160u) << row;
  }
  EXPECT_EQ(lines[1 + 5], "   \u2554\u2554" + std::string(75, ' '));
  EXPECT_EQ(lines[26], "attributes");
  // Three untouched cells of 07, two of 1E and 75 more of 07 make 6 + 4 + 150 = 160 digits.
  EXPECT_EQ(
      lines[27 + 5], "070707" + std::string("1E1E") + [] {
        std::string rest;
        for (int i = 0; i < 75; ++i) rest += "07";
        return rest;
      }());
  r = REGS{};
  r.h.ah = 0x01;
  // Bit 0x20 in CH, the high byte of CX, turns the cursor off.
  r.x.cx = 0x2000;
  Int86(0x10, &r, &r);
  EXPECT_EQ(Lines(SnapshotText())[0], "mode 03 cursor 5,3 shape hidden beeps 0");
}

// --- whole runs of the program ---------------------------------------------

struct RunResult {
  int code;
  std::string out, err;
};

// Runs the program through the shell, with both output streams sent to files in dir and read back
// afterwards. The shell splits args at spaces, so one string can carry several options.
RunResult RunProgram(const fs::path& dir, const std::string& args) {
  std::string command = std::string(GLY_PROGRAM) +
                        " --self-test --screen=none --snap-dir=" + dir.string() + " " + args +
                        " >" + (dir / "out").string() + " 2>" + (dir / "err").string();
  int status = std::system(command.c_str());
  // The exit status has a meaning only after a normal exit. A run killed by a signal gives -1,
  // which matches no code expected here.
  return RunResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir / "out"),
                   ReadFile(dir / "err")};
}

class HeadlessRun : public Scratch {};

TEST_F(HeadlessRun, KeyScriptDrivesTheSelfTestAndSnapshotsShowIt) {
  // The snapshot is paced, so it is taken when the program asks for the key after a. By then the
  // screen already shows code 97.
  WriteFile(dir_ / "t.keys", "a<Snap:after_a><Up><Esc><Esc>");
  RunResult run = RunProgram(dir_, "--keys=" + (dir_ / "t.keys").string());
  EXPECT_EQ(run.code, 0) << run.err;
  std::vector<std::string> lines = Lines(ReadFile(dir_ / "after_a.txt"));
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_EQ(lines[0], "mode 03 cursor 20,2 shape 0607 beeps 0");
  EXPECT_NE(lines[1 + 20].find("Last key: code 97"), std::string::npos) << lines[1 + 20];
  EXPECT_NE(lines[1 + 3].find("\u2554\u2550\u2550"), std::string::npos) << lines[1 + 3];
  EXPECT_EQ(lines[27].substr(0, 4), "1F1F") << "title bar attribute";
  EXPECT_FALSE(fs::exists(dir_ / "after_a.png")) << "text modes have no picture";
}

TEST_F(HeadlessRun, UsedUpScriptEndsWithCode3AndASnapshot) {
  WriteFile(dir_ / "t.keys", "x");
  RunResult run = RunProgram(dir_, "--keys=" + (dir_ / "t.keys").string());
  EXPECT_EQ(run.code, 3);
  // The whole of stderr is compared, so any further message from the program would fail the test.
  EXPECT_EQ(run.err, "keys exhausted\n");
  std::vector<std::string> lines = Lines(ReadFile(dir_ / "exhausted.txt"));
  ASSERT_EQ(lines.size(), 52u);
  EXPECT_NE(lines[1 + 20].find("code 120"), std::string::npos);
}

TEST_F(HeadlessRun, UnknownKeyNameEndsTheRunAtStart) {
  WriteFile(dir_ / "t.keys", "# comment\nab\n<F13>");
  RunResult run = RunProgram(dir_, "--keys=" + (dir_ / "t.keys").string());
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("t.keys:3: unknown key name <F13>"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir_ / "exhausted.txt"));
}

TEST_F(HeadlessRun, AdapterOptionChoosesTheMonochromeStart) {
  WriteFile(dir_ / "t.keys", "<Snap:mono><Esc><Esc>");
  RunResult run = RunProgram(dir_, "--adapter=hercules --keys=" + (dir_ / "t.keys").string());
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(Lines(ReadFile(dir_ / "mono.txt"))[0].substr(0, 7), "mode 07");
}

TEST_F(HeadlessRun, PlatformOptionErrors) {
  struct Case {
    const char* args;
    const char* message;
  };
  // RunProgram puts its own --screen=none first, so a later --screen value must still be checked.
  // --keys is the last word of its command and so has no value to take.
  const Case cases[] = {
      {"--adapter=tandy", "--adapter takes"},
      {"--screen=paper", "--screen takes"},
      {"--heap=lots", "--heap takes"},
      {"--frobnicate", "unrecognized option '--frobnicate'"},
      {"--keys", "needs a value"},
  };
  for (const Case& c : cases) {
    RunResult run = RunProgram(dir_, c.args);
    EXPECT_EQ(run.code, 2) << c.args;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.args << ": " << run.err;
  }
}

TEST_F(HeadlessRun, HelpListsPlatformOptionsAndTheProgramsSyntax) {
  RunResult run = RunProgram(dir_, "--help");
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.out.find("[/key=value ...] [/cmd=file ...]"), std::string::npos);
  EXPECT_NE(run.out.find("--adapter=vga|ega|ega64|egamono|cga|hercules|mono"), std::string::npos);
  EXPECT_NE(run.out.find("--snap-dir=DIR"), std::string::npos);
}

}  // namespace
