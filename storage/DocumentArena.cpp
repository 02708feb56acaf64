/*
 * Cuts aligned pieces off the current block and opens a new block when a piece does not fit,
 * leaving the old tail unused.
 */
#include "storage/DocumentArena.h"

#include <algorithm>

void* TDocumentArena::Allocate(size_t aSize) {
  constexpr size_t align = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
  // With an alignment of 16, 20 becomes 32.
  aSize = (aSize + align - 1) / align * align;
  if (aSize > FLeft) {
    const size_t size = std::max(kBlockSize, aSize);
    FBlocks.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
    FNext = FBlocks.back().get();
    FLeft = size;
  }
  void* place = FNext;
  FNext += aSize;
  FLeft -= aSize;
  return place;
}

void TDocumentArena::Reset() {
  FBlocks.clear();
  FNext = nullptr;
  FLeft = 0;
}
