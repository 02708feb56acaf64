#pragma once
// Room for the many small objects of one document (keys, headers, values of both document engines), handed out
// from large blocks and given back all at once, so that a document of many short sections and headers costs few
// allocations to build and to free. Whoever places an object here ends it; the arena must outlive it.

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

class TDocumentArena {
public:
  TDocumentArena() = default;
  TDocumentArena(const TDocumentArena&) = delete;
  TDocumentArena& operator=(const TDocumentArena&) = delete;
  // Room for aSize bytes, aligned for any object.
  void* Allocate(size_t aSize);
  // Gives every block back; nothing placed in them may still be in use.
  void Reset();

private:
  static constexpr size_t kBlockSize = 64 * 1024;
  std::vector<std::unique_ptr<std::byte[]>> FBlocks;
  std::byte* FNext = nullptr;
  size_t FLeft = 0;
};
