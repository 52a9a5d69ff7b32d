// The program's heap: malloc underneath, with an optional byte limit so that
// the program's "Insufficient memory" paths can be made to run on purpose.
//
// Each block carries a small header with the size it was asked for and the
// reset it was allocated after. The limit applies to the sum of the sizes of
// the blocks allocated since the last HeapReset; blocks from before a reset
// stay valid but no longer count, so freeing them cannot drive the count
// below zero.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "pc/devices.h"
#include "pc/dos.h"

namespace {

struct alignas(std::max_align_t) BlockHeader {
  size_t size;
  uint64_t generation;
};

struct HeapState {
  size_t limit;  // 0 = none
  size_t in_use;
  uint64_t generation;
};
HeapState g_heap;

// Requests beyond this can never be met; refusing them here keeps the header
// arithmetic from wrapping and keeps huge sizes away from malloc.
constexpr size_t kMaxRequest = static_cast<size_t>(PTRDIFF_MAX) - sizeof(BlockHeader);

BlockHeader* HeaderOf(void* block) {
  return static_cast<BlockHeader*>(block) - 1;
}

// The bytes this block adds to the count now.
size_t CountedSize(const BlockHeader* header) {
  return header->generation == g_heap.generation ? header->size : 0;
}

// 1 when the count may go from `in_use_without` (the count without the block
// in question) to that plus `size`.
int FitsLimit(size_t in_use_without, size_t size) {
  if (size > kMaxRequest) return 0;
  if (g_heap.limit == 0) return 1;
  return size <= g_heap.limit && in_use_without <= g_heap.limit - size;
}

}  // namespace

void* HeapAlloc(size_t size) {
  if (!FitsLimit(g_heap.in_use, size)) return nullptr;
  // Even a zero-size block gets its header, so every block is unique.
  auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
  if (!header) return nullptr;
  header->size = size;
  header->generation = g_heap.generation;
  g_heap.in_use += size;
  return header + 1;
}

void* HeapResize(void* block, size_t size) {
  if (!block) return HeapAlloc(size);
  BlockHeader* header = HeaderOf(block);
  size_t counted = CountedSize(header);
  size_t in_use_without = g_heap.in_use - counted;
  if (!FitsLimit(in_use_without, size)) return nullptr;
  auto* moved = static_cast<BlockHeader*>(std::realloc(header, sizeof(BlockHeader) + size));
  if (!moved) return nullptr;
  // A block from before a reset joins the current count once it is resized.
  moved->size = size;
  moved->generation = g_heap.generation;
  g_heap.in_use = in_use_without + size;
  return moved + 1;
}

void HeapFree(void* block) {
  if (!block) return;
  BlockHeader* header = HeaderOf(block);
  g_heap.in_use -= CountedSize(header);
  std::free(header);
}

void HeapSetLimit(size_t limit_bytes) {
  g_heap.limit = limit_bytes;
}

size_t HeapInUse() {
  return g_heap.in_use;
}

void HeapReset() {
  g_heap.limit = 0;
  g_heap.in_use = 0;
  ++g_heap.generation;
}
