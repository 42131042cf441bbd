#pragma once

// The counts of support/heap_counter.hpp, for every file of a program that links the counter
// once: what this thread allocated and holds, and the budget of one call. Without the counter
// linked into the program the counts stay zero.

#include <cstddef>
#include <limits>

namespace vaxo::test::heap {

struct Counts {
  std::size_t allocations = 0;
  std::size_t bytesAllocated = 0; // all the blocks ever allocated, freed or not: the work done
  std::size_t bytesInUse = 0;
  std::size_t peak = 0;
  // The same, each block counted as the receive path charges it (ByteBudget::blockBytes), so that
  // what a call held compares with what it charged without the slack of that rounding.
  std::size_t blockBytesInUse = 0;
  std::size_t blockPeak = 0;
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
  Budget(const char *what, std::size_t limit) noexcept
      : base_(counts.bytesInUse), blockBase_(counts.blockBytesInUse),
        allocatedBase_(counts.bytesAllocated) {
    counts.peak = base_;
    counts.blockPeak = blockBase_;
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
  // The same, each block counted as the receive path charges it.
  std::size_t blockPeakAbove() const noexcept { return counts.blockPeak - blockBase_; }
  // What was allocated since the start, freed or not.
  std::size_t allocatedSince() const noexcept { return counts.bytesAllocated - allocatedBase_; }

private:
  std::size_t base_;
  std::size_t blockBase_;
  std::size_t allocatedBase_;
};

} // namespace vaxo::test::heap
