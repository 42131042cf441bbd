#pragma once

// The heap use of one thread, as counted by the operator new of heap_counter.hpp: the allocations
// it made, the bytes it holds and the most it held, held to a budget where one is set. Any file of
// a program that links the counter may read the counts through this header. The counts are plain
// per-thread numbers rather than shared atomics, so that counting costs next to nothing and the
// times measured stay those of the program without it; a block freed on another thread than the
// one that made it would be counted off there.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>

namespace vaxo::test::heap {

struct Counts {
  std::size_t allocations = 0;
  std::size_t bytesInUse = 0;
  std::size_t peak = 0;
  // While a Budget is alive: what was held when it began, and the most it allows.
  std::size_t base = 0;
  std::size_t ceiling = std::numeric_limits<std::size_t>::max();
  const char *what = nullptr;
};

inline thread_local Counts counts;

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
  counts.bytesInUse += size;
  counts.peak = counts.bytesInUse > counts.peak ? counts.bytesInUse : counts.peak;
  return block + kHeader;
}

inline void release(void *pointer) noexcept {
  if (pointer == nullptr) {
    return;
  }
  auto *block = static_cast<unsigned char *>(pointer) - kHeader;
  counts.bytesInUse -= *reinterpret_cast<std::size_t *>(block);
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

// The budget of one call: holding more than `limit` bytes above what is held when it begins
// aborts at once, with a line naming the call, so that a fault asking for gigabytes is reported
// at the limit in milliseconds rather than by the machine's memory running out long after.
class Budget {
public:
  Budget(const char *what, std::size_t limit) noexcept : base_(counts.bytesInUse) {
    counts.peak = base_;
    counts.base = base_;
    counts.what = what;
    counts.ceiling = limit > std::numeric_limits<std::size_t>::max() - base_
                         ? std::numeric_limits<std::size_t>::max()
                         : base_ + limit;
  }
  ~Budget() { counts.ceiling = std::numeric_limits<std::size_t>::max(); }
  Budget(const Budget &) = delete;
  Budget &operator=(const Budget &) = delete;

  // The most held above the start so far.
  std::size_t peakAbove() const noexcept { return counts.peak - base_; }

private:
  std::size_t base_;
};

} // namespace vaxo::test::heap
