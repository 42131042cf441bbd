#pragma once

// The memory that reading received messages may take: what one call of the receive path builds
// (records, result views, their lists and every copy of a text) is charged to one budget, and a
// message that asks for more than is left is refused while what it has cost stays small.
//
// The budget is not passed along: the receive path makes it current on its thread while it reads
// a message, and each piece of code that allocates from a message charges the current budget at
// the place where it allocates, at the size it allocates (charge, reserveCharged). Code run with
// no current budget charges nothing, so a record or view that an app builds itself costs what it
// always cost; the top-level views an app may build open a budget of their own (BudgetScope).

#include <boost/json/memory_resource.hpp>

#include <cstddef>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vaxo::detail {

// The bound of one call; the public figure and its reason are Parser::kMaxBytesPerCall's.
inline constexpr std::size_t kBytesPerCall = std::size_t{16} << 20;

class ByteBudget {
public:
  explicit ByteBudget(std::size_t bytes = kBytesPerCall) noexcept : bound_(bytes) {}
  ByteBudget(const ByteBudget &) = delete;
  ByteBudget &operator=(const ByteBudget &) = delete;

  // About what a general-purpose allocator hands out for a block of `bytes`: a header, and
  // 16-byte granules.
  static constexpr std::size_t blockBytes(std::size_t bytes) noexcept {
    return bytes == 0 ? 0 : (bytes + 2 * kGranule - 1) / kGranule * kGranule;
  }

  // The heap block of a copy of `text`, none where the text fits inside the string itself.
  static std::size_t copyBytes(std::string_view text) noexcept {
    return text.size() > std::string().capacity() ? blockBytes(text.size() + 1) : 0;
  }

  // Counts `bytes`. Raises std::length_error when the bound would be passed; nothing is
  // counted then.
  void spend(std::size_t bytes) {
    if (bytes > bound_ - spent_) {
      refuse();
    }
    spent_ += bytes;
    peak_ = spent_ > peak_ ? spent_ : peak_;
  }

  // One heap block for `count` objects of type T, a Boolean list's bits packed into words.
  template <class T> void spendArrayOf(std::size_t count) {
    if constexpr (std::is_same_v<T, bool>) {
      spend(blockBytes((count + 63) / 64 * 8));
    } else {
      if (count > (bound_ - spent_) / sizeof(T)) {
        refuse();
      }
      spend(blockBytes(count * sizeof(T)));
    }
  }

  // Gives back what a block charged earlier cost, once it is freed.
  void refund(std::size_t bytes) noexcept { spent_ -= bytes < spent_ ? bytes : spent_; }

  std::size_t spent() const noexcept { return spent_; }
  // The most that was charged at one time.
  std::size_t peak() const noexcept { return peak_; }

  // The budget the receive path reads under on this thread, or nullptr.
  static ByteBudget *current() noexcept { return current_; }

private:
  friend class BudgetScope;
  static constexpr std::size_t kGranule = 16;

  [[noreturn, gnu::cold, gnu::noinline]] void refuse() const {
    throw std::length_error("the message does not fit in what is left of the " +
                            std::to_string(bound_) + " bytes that reading one call may take");
  }

  std::size_t bound_;
  std::size_t spent_ = 0;
  std::size_t peak_ = 0;
  static constinit thread_local ByteBudget *current_;
};

// Makes a budget current on this thread for its life. Without an argument it keeps the budget
// that is current already, or makes a fresh one of kBytesPerCall: how a view that an app builds
// itself is bounded, while the same view built inside the receive path shares the call's budget.
class BudgetScope {
public:
  explicit BudgetScope(ByteBudget &budget) noexcept : previous_(ByteBudget::current_) {
    ByteBudget::current_ = &budget;
  }
  BudgetScope() : previous_(ByteBudget::current_) {
    if (previous_ == nullptr) {
      ByteBudget::current_ = &own_.emplace();
    }
  }
  ~BudgetScope() { ByteBudget::current_ = previous_; }
  BudgetScope(const BudgetScope &) = delete;
  BudgetScope &operator=(const BudgetScope &) = delete;

private:
  ByteBudget *previous_;
  std::optional<ByteBudget> own_;
};

// The charges against the current budget; nothing without one.
inline void charge(std::size_t bytes) {
  if (ByteBudget *budget = ByteBudget::current()) {
    budget->spend(bytes);
  }
}

template <class T> void chargeArrayOf(std::size_t count) {
  if (ByteBudget *budget = ByteBudget::current()) {
    budget->spendArrayOf<T>(count);
  }
}

// `count` blocks of `bytes` each, however large the product.
inline void chargeEach(std::size_t count, std::size_t bytes) {
  if (bytes != 0 && count > std::numeric_limits<std::size_t>::max() / bytes) {
    charge(std::numeric_limits<std::size_t>::max()); // past any bound, if there is one
  } else {
    charge(count * bytes);
  }
}

// A copy of `text` about to be made.
inline void chargeCopy(std::string_view text) { charge(ByteBudget::copyBytes(text)); }

// The one heap block of a std::make_shared<T>: the object beside its counts.
template <class T> void chargeShared() {
  charge(ByteBudget::blockBytes(sizeof(T) + 2 * sizeof(void *)));
}

// Reserves room for `count` elements, charged first. Lists built from a message are sized once
// this way rather than grown, so that their capacity is what was charged.
template <class T> void reserveCharged(std::vector<T> &list, std::size_t count) {
  if (count > list.capacity()) {
    chargeArrayOf<T>(count);
    list.reserve(count);
  }
}

// A list of exactly `count` elements made by `fill(list)`, charged first.
template <class T, class Fill> std::vector<T> makeCharged(std::size_t count, Fill &&fill) {
  std::vector<T> list;
  reserveCharged(list, count);
  fill(list);
  return list;
}

// The values that `each` yields (each(f) calls f(value) for every one, the same ones every
// time), in a list placed once at its exact size: one pass counts them, the next fills the list.
template <class T, class Each> std::vector<T> collectCharged(Each &&each) {
  std::size_t count = 0;
  each([&](const T &) { ++count; });
  return makeCharged<T>(
      count, [&](std::vector<T> &list) { each([&](const T &value) { list.push_back(value); }); });
}

// What a list built before it could be charged holds, charged once it is there (the masks and
// number lists read straight from a message's text, which are at most a few times its size).
template <class T> void chargeHeld(const std::vector<T> &list) {
  chargeArrayOf<T>(list.capacity());
}
template <class T> void chargeHeld(const std::optional<std::vector<T>> &list) {
  if (list) {
    chargeHeld(*list);
  }
}
inline void chargeHeld(const std::optional<std::string> &text) {
  if (text) {
    chargeCopy(*text);
  }
}

// `text`, charged for the copy the caller is about to make of it.
inline const std::optional<std::string> &charged(const std::optional<std::string> &text) {
  chargeHeld(text);
  return text;
}

// A memory resource that charges `budget` for every block it hands out and refunds it when the
// block comes back: the storage of a JSON tree built while a message is read.
class ChargedResource final : public boost::json::memory_resource {
public:
  explicit ChargedResource(ByteBudget &budget) noexcept : budget_(budget) {}

private:
  void *do_allocate(std::size_t bytes, std::size_t align) override;
  void do_deallocate(void *block, std::size_t bytes, std::size_t align) override;
  bool do_is_equal(const boost::json::memory_resource &other) const noexcept override {
    return this == &other;
  }

  ByteBudget &budget_;
};

} // namespace vaxo::detail
