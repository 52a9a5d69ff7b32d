// Taking the platform options off the command line.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/frontend.h"

namespace {

// Builds an argc and argv as main gets them. The pointers aim into the buffers of strings, so
// strings must stay unchanged while they are in use, and a copied Args would still point at the
// first one's text.
struct Args {
  explicit Args(std::vector<std::string> list) : strings(std::move(list)) {
    for (std::string& s : strings) pointers.push_back(s.data());
    // The closing null is left out of argc, which is why argc comes from strings and not from
    // pointers.
    pointers.push_back(nullptr);
    argc = static_cast<int>(strings.size());
  }
  // Reads pointers up to the lowered argc, so it shows what the parser left; strings still holds
  // the full list.
  std::vector<std::string> Left() const {
    std::vector<std::string> left;
    for (int i = 0; i < argc; ++i) left.push_back(pointers[i]);
    return left;
  }
  std::vector<std::string> strings;
  std::vector<char*> pointers;
  int argc;
};

// Eleven arguments go in and five stay: --adapter takes its value from the next argument, so five
// options remove six entries.
TEST(PlatformOptions, AreTakenOutAndTheProgramsArgumentsKeptInOrder) {
  Args args({"glymorph", "IN", "--screen=none", "/co1=7", "--adapter", "cga", "-SCRTYPE=e",
             "--keys=k.txt", "--heap=4096", "OUT", "--snap-dir=snaps"});
  PlatformOptions options;
  std::string error;
  ASSERT_EQ(TakePlatformOptions(args.argc, args.pointers.data(), options, error), 1) << error;
  EXPECT_EQ(args.Left(),
            (std::vector<std::string>{"glymorph", "IN", "/co1=7", "-SCRTYPE=e", "OUT"}));
  EXPECT_EQ(options.screen, "none");
  EXPECT_EQ(options.adapter, Adapter::Cga);
  EXPECT_EQ(options.keys_file, "k.txt");
  EXPECT_EQ(options.heap_limit, 4096u);
  EXPECT_EQ(options.snap_dir, "snaps");
  // The shortened list must end in a null again, here at index 5.
  EXPECT_EQ(args.pointers[args.argc], nullptr);
}

TEST(PlatformOptions, DoubleDashLeavesTheRestToTheProgram) {
  Args args({"glymorph", "--", "--screen=none", "x"});
  PlatformOptions options;
  std::string error;
  ASSERT_EQ(TakePlatformOptions(args.argc, args.pointers.data(), options, error), 1);
  EXPECT_EQ(args.Left(), (std::vector<std::string>{"glymorph", "--screen=none", "x"}));
  EXPECT_EQ(options.screen, "");
}

// --plan alone plans the fewest lifts first; with a value, that is the cost
// of a lift, from 0; the set names stay the program's.
TEST(PlatformOptions, PlanTakesAnOptionalLiftCost) {
  struct Case {
    const char* arg;
    int ok;
    // -1 marks --plan without a value; it lies outside the accepted range, so it can't be confused
    // with a given cost. In refused rows the cost isn't checked.
    double cost;
  };
  const Case cases[] = {{"--plan", 1, -1},    {"--plan=0", 1, 0}, {"--plan=2.5", 1, 2.5},
                        {"--plan=-1", 0, 0},  {"--plan=", 0, 0},  {"--plan=nan", 0, 0},
                        {"--plan=1e7", 0, 0}, {"--plan=3x", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    Args args({"glymorph", c.arg, "IN", "OUT"});
    PlatformOptions options;
    std::string error;
    ASSERT_EQ(TakePlatformOptions(args.argc, args.pointers.data(), options, error), c.ok);
    if (!c.ok) {
      // rfind from position 0 matches at the start alone, so this is a prefix test.
      EXPECT_EQ(error.rfind("--plan takes the cost of a pen lift in grid units from 0", 0), 0u)
          << error;
      continue;
    }
    EXPECT_TRUE(options.run.plan);
    EXPECT_EQ(options.run.lift_cost, c.cost);
    EXPECT_EQ(args.Left(), (std::vector<std::string>{"glymorph", "IN", "OUT"}));
  }
}

TEST(PlatformOptions, EveryAdapterNameIsKnown) {
  for (const char* name : {"vga", "ega", "ega64", "egamono", "cga", "hercules", "mono"}) {
    Adapter adapter;
    ASSERT_EQ(AdapterFromName(name, adapter), 1) << name;
    EXPECT_STREQ(AdapterName(adapter), name);
  }
}

}  // namespace
