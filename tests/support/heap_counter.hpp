#pragma once

// Counts the heap use of one thread through operator new: the allocations it made, the bytes it
// holds and the most it held, and holds it to a budget where one is set. It replaces the global
// operator new and delete (the forms without an alignment, which are all the library uses), so
// include it in exactly one source file of a program, and only of a program that measures on one
// thread: a benchmark, a fuzz target or the heap tests (tests/heap/heap_counting.cpp). The other
// files of such a program read the counts through support/heap_counts.hpp. The counts are plain
// per-thread numbers rather than shared atomics, so that counting costs next to nothing and the
// times measured stay those of the program without it; a block freed on another thread than the
// one that made it would be counted off there.

#include "kit/byte_budget.hpp"
#include "support/heap_counts.hpp"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>

namespace vaxo::test::heap {

// Each block carries its size in front of it, so that a delete without a size can count it off.
inline constexpr std::size_t kHeader = alignof(std::max_align_t);
static_assert(kHeader >= sizeof(std::size_t));

[[noreturn]] inline void overBudget(std::size_t request) noexcept {
  const Counts seen = counts;
  counts.ceiling = std::numeric_limits<std::size_t>::max();
  std::fprintf(stderr,
               "heap budget exceeded in %s: %zu bytes held since its start, %zu more asked, %zu "
               "allowed\n",
               seen.what != nullptr ? seen.what : "?", seen.bytesInUse - seen.base, request,
               seen.ceiling - seen.base);
  std::abort();
}

inline void *allocate(std::size_t size) noexcept {
  if (size > counts.ceiling - counts.bytesInUse) {
    overBudget(size);
  }
  auto *block = static_cast<unsigned char *>(std::malloc(size + kHeader));
  if (block == nullptr) {
    return nullptr;
  }
  *reinterpret_cast<std::size_t *>(block) = size;
  ++counts.allocations;
  counts.bytesAllocated += size;
  counts.bytesInUse += size;
  counts.peak = counts.bytesInUse > counts.peak ? counts.bytesInUse : counts.peak;
  counts.blockBytesInUse += vaxo::detail::ByteBudget::blockBytes(size);
  counts.blockPeak =
      counts.blockBytesInUse > counts.blockPeak ? counts.blockBytesInUse : counts.blockPeak;
  return block + kHeader;
}

inline void release(void *pointer) noexcept {
  if (pointer == nullptr) {
    return;
  }
  auto *block = static_cast<unsigned char *>(pointer) - kHeader;
  const std::size_t size = *reinterpret_cast<std::size_t *>(block);
  counts.bytesInUse -= size;
  counts.blockBytesInUse -= vaxo::detail::ByteBudget::blockBytes(size);
  std::free(block);
}

inline void *allocateOrThrow(std::size_t size) {
  for (;;) {
    if (void *pointer = allocate(size)) {
      return pointer;
    }
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) {
      throw std::bad_alloc();
    }
    handler();
  }
}

} // namespace vaxo::test::heap

void *operator new(std::size_t size) { return vaxo::test::heap::allocateOrThrow(size); }
void *operator new[](std::size_t size) { return vaxo::test::heap::allocateOrThrow(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
  return vaxo::test::heap::allocate(size);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
  return vaxo::test::heap::allocate(size);
}
void operator delete(void *pointer) noexcept { vaxo::test::heap::release(pointer); }
void operator delete[](void *pointer) noexcept { vaxo::test::heap::release(pointer); }
void operator delete(void *pointer, std::size_t) noexcept { vaxo::test::heap::release(pointer); }
void operator delete[](void *pointer, std::size_t) noexcept { vaxo::test::heap::release(pointer); }
void operator delete(void *pointer, const std::nothrow_t &) noexcept {
  vaxo::test::heap::release(pointer);
}
void operator delete[](void *pointer, const std::nothrow_t &) noexcept {
  vaxo::test::heap::release(pointer);
}
