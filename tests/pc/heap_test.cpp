// The heap seam: the count of bytes in use, the optional limit and what a
// refused request leaves behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

#include "pc/devices.h"
#include "pc/dos.h"

namespace {

// Checks the heap's byte accounting by making a few requests per test and comparing HeapInUse
// after them. The count and the limit are global, so the fixture resets the heap on both sides of
// a test, and a test that wants a limit sets it in its own body. HeapReset forgets blocks without
// ending their life, which is why the tests free what they allocate.
class HeapTest : public ::testing::Test {
 protected:
  void SetUp() override { HeapReset(); }
  void TearDown() override { HeapReset(); }
};

TEST_F(HeapTest, CountFollowsAllocResizeAndFree) {
  void* a = HeapAlloc(10);
  void* b = HeapAlloc(20);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(HeapInUse(), 30u);
  // The block may move, so the returned pointer replaces the old one. The count becomes 30 - 10 +
  // 5 = 25.
  a = HeapResize(a, 5);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(HeapInUse(), 25u);
  b = HeapResize(b, 100);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(HeapInUse(), 105u);
  HeapFree(a);
  EXPECT_EQ(HeapInUse(), 100u);
  HeapFree(nullptr);
  EXPECT_EQ(HeapInUse(), 100u);
  HeapFree(b);
  EXPECT_EQ(HeapInUse(), 0u);
}

TEST_F(HeapTest, ZeroSizeBlocksAreDistinctAndCountNothing) {
  // A set drops duplicates, so four entries prove four addresses. The blocks stay allocated until
  // the end because a freed address could be handed out again.
  std::set<void*> blocks;
  for (int i = 0; i < 4; ++i) {
    void* block = HeapAlloc(0);
    ASSERT_NE(block, nullptr);
    blocks.insert(block);
  }
  EXPECT_EQ(blocks.size(), 4u);
  EXPECT_EQ(HeapInUse(), 0u);
  for (void* block : blocks) HeapFree(block);
}

TEST_F(HeapTest, ResizeOfNullAllocatesAndIsCounted) {
  HeapSetLimit(50);
  EXPECT_EQ(HeapResize(nullptr, 51), nullptr);
  EXPECT_EQ(HeapInUse(), 0u);
  void* block = HeapResize(nullptr, 50);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(HeapInUse(), 50u);
  HeapFree(block);
}

TEST_F(HeapTest, LimitRefusesWhatWouldPassItAndFreesGiveRoomBack) {
  HeapSetLimit(100);
  void* a = HeapAlloc(60);
  ASSERT_NE(a, nullptr);
  // 60 + 41 = 101 would pass the limit of 100, and the refusal must leave the count at 60.
  EXPECT_EQ(HeapAlloc(41), nullptr);
  EXPECT_EQ(HeapInUse(), 60u);
  void* b = HeapAlloc(40);  // exactly up to the limit
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(HeapInUse(), 100u);
  EXPECT_EQ(HeapAlloc(1), nullptr);
  HeapFree(a);
  void* c = HeapAlloc(60);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(HeapInUse(), 100u);
  HeapFree(b);
  HeapFree(c);
  // A limit of 0 means no limit, so a megabyte is granted.
  HeapSetLimit(0);
  void* big = HeapAlloc(1 << 20);
  EXPECT_NE(big, nullptr);
  HeapFree(big);
}

TEST_F(HeapTest, RefusedResizeKeepsTheBlockIntact) {
  HeapSetLimit(100);
  auto* block = static_cast<unsigned char*>(HeapAlloc(50));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 50; ++i) block[i] = static_cast<unsigned char>(i * 7);
  // The result is not stored in block: after a refusal the old pointer is still the valid one and
  // its 50 bytes must be unchanged.
  EXPECT_EQ(HeapResize(block, 101), nullptr);
  EXPECT_EQ(HeapInUse(), 50u);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(block[i], static_cast<unsigned char>(i * 7)) << i;
  // Growth is measured against the block's own old size, not added to it.
  auto* grown = static_cast<unsigned char*>(HeapResize(block, 100));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(HeapInUse(), 100u);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(grown[i], static_cast<unsigned char>(i * 7)) << i;
  HeapFree(grown);
}

TEST_F(HeapTest, LimitBelowUseStillAllowsShrinkingAndFreeing) {
  void* block = HeapAlloc(80);
  ASSERT_NE(block, nullptr);
  HeapSetLimit(50);
  // With 80 bytes in use and a limit of 50, anything that grows is refused, but going down to 40
  // is allowed.
  EXPECT_EQ(HeapAlloc(1), nullptr);
  EXPECT_EQ(HeapResize(block, 81), nullptr);
  block = HeapResize(block, 40);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(HeapInUse(), 40u);
  HeapFree(block);
  EXPECT_EQ(HeapInUse(), 0u);
}

TEST_F(HeapTest, HugeRequestsFailWithoutWrapping) {
  // With 16 bytes in use, 16 + (SIZE_MAX - 15) wraps to 0 and would slip under any limit if simply
  // added.
  const size_t kHuge[] = {SIZE_MAX, SIZE_MAX - 1, SIZE_MAX - 15, SIZE_MAX / 2 + 1};
  for (size_t size : kHuge) {
    EXPECT_EQ(HeapAlloc(size), nullptr) << size;
  }
  HeapSetLimit(SIZE_MAX);
  void* block = HeapAlloc(16);
  ASSERT_NE(block, nullptr);
  for (size_t size : kHuge) {
    EXPECT_EQ(HeapAlloc(size), nullptr) << size;
    EXPECT_EQ(HeapResize(block, size), nullptr) << size;
  }
  EXPECT_EQ(HeapInUse(), 16u);
  HeapFree(block);
}

TEST_F(HeapTest, ResetClearsTheLimitAndForgetsOlderBlocks) {
  void* old_block = HeapAlloc(30);
  ASSERT_NE(old_block, nullptr);
  HeapSetLimit(40);
  HeapReset();
  EXPECT_EQ(HeapInUse(), 0u);
  void* fresh = HeapAlloc(1000);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(HeapInUse(), 1000u);
  // Freeing a block from before the reset must not take from the new count.
  HeapFree(old_block);
  EXPECT_EQ(HeapInUse(), 1000u);
  HeapFree(fresh);
  EXPECT_EQ(HeapInUse(), 0u);
}

TEST_F(HeapTest, OlderBlockResizedAfterResetJoinsTheCount) {
  auto* old_block = static_cast<char*>(HeapAlloc(8));
  ASSERT_NE(old_block, nullptr);
  std::memcpy(old_block, "ABCDEFG", 8);
  HeapReset();
  HeapSetLimit(20);
  // A forgotten block counts as 0 old bytes, so 21 is held against the limit of 20 in full, not as
  // a growth of 13. The later resize to 12 therefore adds 12.
  EXPECT_EQ(HeapResize(old_block, 21), nullptr);
  EXPECT_EQ(HeapInUse(), 0u);
  auto* grown = static_cast<char*>(HeapResize(old_block, 12));
  ASSERT_NE(grown, nullptr);
  EXPECT_STREQ(grown, "ABCDEFG");
  EXPECT_EQ(HeapInUse(), 12u);
  HeapFree(grown);
  EXPECT_EQ(HeapInUse(), 0u);
}

}  // namespace
