// Placeholder until the heap lands.
#include <cstdlib>
#include "pc/devices.h"
#include "pc/dos.h"
void* HeapAlloc(size_t size) { return std::malloc(size); }
void* HeapResize(void* block, size_t size) { return std::realloc(block, size); }
void HeapFree(void* block) { std::free(block); }
void HeapSetLimit(size_t) {}
size_t HeapInUse() { return 0; }
void HeapReset() {}
