// Memory the C++ runtime cannot give: the program ends as every other end
// does, through its orderly fatal exit with "Insufficient memory", and
// writes nothing half made. The runtime's allocations are made to fail
// here by this test program's own operator new, which does nothing unusual
// until a test arms it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "app/glymorph.h"
#include "pc/dos.h"
#include "pc/host.h"
#include "tests/support/harness.h"
#include "tests/support/sanitizer.h"
#include "tests/support/sym_bytes.h"

namespace {

// Allocations of at least this many bytes fail once armed; 0: none.
size_t g_refuse_from = 0;

}  // namespace

// A sanitizer brings an operator new of its own, which this would hide.
#if !GLY_UNDER_ASAN
namespace {

void* Allocate(size_t size) {
  if (g_refuse_from != 0 && size >= g_refuse_from) throw std::bad_alloc();
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(size_t size) {
  return Allocate(size);
}
void* operator new[](size_t size) {
  return Allocate(size);
}
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete[](void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, size_t) noexcept {
  std::free(block);
}
void operator delete[](void* block, size_t) noexcept {
  std::free(block);
}
#endif

namespace {

namespace fs = std::filesystem;

// The batch run in a child of the test: standard output to `printed`, and
// the C++ runtime's allocations of 2 KB and more refused.
[[noreturn]] void PlanWithoutMemory(std::string in, std::string out, const std::string& printed) {
  StartHarness("");
  std::vector<std::string> args = {"glymorph", in, out, "/action=p"};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  if (!std::freopen(printed.c_str(), "w", stdout)) std::abort();
  g_refuse_from = 2 * 1024;
  GlymorphMain(static_cast<int>(args.size()), argv.data());
}

// A batch run that plans a symbol of 127 records with the runtime's
// allocations of 2 KB and more refused (the planner's largest tables are a
// few KB): whatever asks first, the run ends with its fatal error.
TEST(NoMemory, TheProgramEndsWithItsFatalErrorAndWritesNothing) {
  if (GLY_UNDER_ASAN) GTEST_SKIP() << "the sanitizer's operator new is in place";
  char templ[] = "/tmp/gly-no-memory-XXXXXX";
  ASSERT_NE(mkdtemp(templ), nullptr);
  fs::path dir = templ;
  std::vector<SymRec> records;
  for (int k = 0; k < 127; ++k) records.push_back({k - 63, (k * 37) % 100 - 50, k % 2 ? 2 : 3});
  WriteFile(dir / "IN.SYM", "SYM" + Entry(65, 0, 10, records));
  std::string in = (dir / "IN").string(), out = (dir / "OUT").string();
  std::string printed = (dir / "stdout.txt").string();
  EXPECT_EXIT(PlanWithoutMemory(in, out, printed), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(ReadFile(printed), "Fatal error - Insufficient memory");
  EXPECT_FALSE(fs::exists(dir / "OUT.SYM"));
  fs::remove_all(dir);
}

}  // namespace
