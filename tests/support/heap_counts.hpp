#pragma once

// The counts of support/heap_counter.hpp, for every file of a program that links the counter
// once: what this thread allocated and holds, and the budget of one call. Without the counter
// linked into the program the counts stay zero.

#include <cstddef>
#include <limits>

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
