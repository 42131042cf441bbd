#pragma once

// The memory that reading received messages may take: what one call of the receive path builds
// (records, result views, their lists and every copy of a text) is charged to one budget, and a
// message that asks for more than is left is refused while what it has cost stays small.
//
// The budget is not passed along: the receive path opens an account (ChargeScope) on its thread
// while it reads a message, and each piece of code that allocates from a message charges the
// current account at the place where it allocates, at the size it allocates (charge,
// reserveCharged, makeShared). Code run with no current account charges nothing, so a record or
// view that an app builds itself costs what it always cost; the top-level views an app may build
// open a budget of their own (BudgetScope).
//
// Charges are given back only by the account that took them, and only what it took: an account
// that ends gives back what was charged while it was current, unless it kept it (keep), and a
// block freed while its account lives is given back through that account (release). So no count
// of the budget is ever worked out by hand, and giving back more than was charged is a fault
// that stops a Debug build.

#include <boost/json/memory_resource.hpp>

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace vaxo::detail {

// The bound of one message, and what one call may take before it has read any frame; the public
// figures and their reasons are Parser::kMaxBytesPerCall's.
inline constexpr std::size_t kBytesPerCall = std::size_t{16} << 20;
// What one call may take beyond that for each byte of the frames it has read.
inline constexpr std::size_t kBytesPerFrameByte = 64;

inline constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();

// `a * b`, or kNoLimit where that would not fit.
constexpr std::size_t saturatingProduct(std::size_t a, std::size_t b) noexcept {
  return b != 0 && a > kNoLimit / b ? kNoLimit : a * b;
}

class ChargeScope;

// The count of one call: its bound, which grows as the call reads frames (allow), what its
// accounts hold charged, and the most they held at one time.
class ByteBudget {
public:
  explicit ByteBudget(std::size_t bytes = kBytesPerCall) noexcept : bound_(bytes) {}
  ByteBudget(const ByteBudget &) = delete;
  ByteBudget &operator=(const ByteBudget &) = delete;

  // About what a general-purpose allocator hands out for a block of `bytes`: a header, and
  // 16-byte granules. Past any bound where that would not fit.
  static constexpr std::size_t blockBytes(std::size_t bytes) noexcept {
    if (bytes > kNoLimit - 2 * kGranule) {
      return kNoLimit;
    }
    return bytes == 0 ? 0 : (bytes + 2 * kGranule - 1) / kGranule * kGranule;
  }

  // The heap block of a copy of `text`, none where the text fits inside the string itself.
  static std::size_t copyBytes(std::string_view text) noexcept {
    return text.size() > std::string().capacity() ? blockBytes(text.size() + 1) : 0;
  }

  // Raises the bound by `bytes`.
  void allow(std::size_t bytes) noexcept {
    bound_ = bytes > kNoLimit - bound_ ? kNoLimit : bound_ + bytes;
  }

  std::size_t bound() const noexcept { return bound_; }
  // What the accounts of this budget hold charged now.
  std::size_t spent() const noexcept { return spent_; }
  // The most they held at one time.
  std::size_t peak() const noexcept { return peak_; }

private:
  friend class ChargeScope;
  static constexpr std::size_t kGranule = 16;

  std::size_t bound_;
  std::size_t spent_ = 0;
  std::size_t peak_ = 0;
};

// An account of charges against a budget, current on this thread from its construction to its
// end (accounts end in the reverse order of their construction). Every charge made while it is
// current is recorded here, and what it recorded is what it gives back when it ends, unless it
// was kept. An account inside another (the parent) counts toward the parent's limit, and keeping
// it hands its charges to the parent; an account of its own (no parent) that is kept leaves its
// charges on the budget for the budget's life.
//
// An account of its own that ends without being kept (a message that does not come out) gives
// back its charges but not the room they took: the budget's bound shrinks by the most it held at
// one time. What is left of the bound stays at least what the budget holds, so a message that
// needs no more than the room its own frame brings still fits; and a chunk of hostile messages
// costs work in proportion to its bound, since no refused message leaves the room it filled to
// the next one to fill again.
class ChargeScope {
public:
  // An account of its own, whose charges together may never pass `limit`.
  explicit ChargeScope(ByteBudget &budget, std::size_t limit = kNoLimit) noexcept
      : ChargeScope(budget, nullptr, limit) {}
  // An account inside `parent`, limited by the parent's limit.
  explicit ChargeScope(ChargeScope &parent) noexcept
      : ChargeScope(parent.budget_, &parent, kNoLimit) {}
  ~ChargeScope();
  ChargeScope(const ChargeScope &) = delete;
  ChargeScope &operator=(const ChargeScope &) = delete;

  // Counts `bytes` against the budget and every limit of this account and its parents. Raises
  // std::length_error when one of them would be passed; nothing is counted then.
  void charge(std::size_t bytes);

  // A block charged to this account is freed while the account lives: its charge is given back
  // now. Giving back more than the account holds is a fault of the caller.
  void release(std::size_t bytes) noexcept;

  // What was charged to this account so far stays charged when it ends: handed to the parent,
  // or left on the budget.
  void keep() noexcept;

  // What this account gives back when it ends.
  std::size_t charged() const noexcept { return charged_; }

  // The account charges go to on this thread, or nullptr.
  static ChargeScope *current() noexcept { return current_; }

private:
  ChargeScope(ByteBudget &budget, ChargeScope *parent, std::size_t limit) noexcept;
  // Counts `bytes` off this account, its parents and the budget.
  void giveBack(std::size_t bytes) noexcept;
  [[noreturn, gnu::cold, gnu::noinline]] void refuse(std::size_t limit, bool ofBudget) const;

  ByteBudget &budget_;
  ChargeScope *parent_;
  ChargeScope *previous_; // the account current before this one
  std::size_t limit_;
  std::size_t inUse_ = 0;   // charged to this account and those inside it, not given back
  std::size_t peakUse_ = 0; // the most inUse_ was
  std::size_t charged_ = 0; // charged to this account itself or handed to it, not given back
  bool kept_ = false;
  static constinit thread_local ChargeScope *current_;
};

// Keeps the account that is current already, or opens one of its own, on a budget of its own of
// kBytesPerCall: how a view that an app builds itself is bounded, while the same view built
// inside the receive path shares the account of the message being read.
class BudgetScope {
public:
  BudgetScope() {
    if (ChargeScope::current() == nullptr) {
      budget_.emplace();
      account_.emplace(*budget_, kBytesPerCall);
    }
  }
  BudgetScope(const BudgetScope &) = delete;
  BudgetScope &operator=(const BudgetScope &) = delete;

private:
  std::optional<ByteBudget> budget_;
  std::optional<ChargeScope> account_;
};

// The charges against the current account; nothing without one.
inline void charge(std::size_t bytes) {
  if (ChargeScope *account = ChargeScope::current()) {
    account->charge(bytes);
  }
}

// One heap block for `count` objects of type T, a Boolean list's bits packed into words.
template <class T> void chargeArrayOf(std::size_t count) {
  if constexpr (std::is_same_v<T, bool>) {
    charge(ByteBudget::blockBytes(count / 64 * 8 + (count % 64 != 0 ? 8 : 0)));
  } else {
    charge(ByteBudget::blockBytes(saturatingProduct(count, sizeof(T))));
  }
}

// `count` blocks of `bytes` each, however large the product.
inline void chargeEach(std::size_t count, std::size_t bytes) {
  charge(saturatingProduct(count, bytes));
}

// A copy of `text` about to be made.
inline void chargeCopy(std::string_view text) { charge(ByteBudget::copyBytes(text)); }

// A block whose charge is given back when it is freed, before the account it was charged to
// ends: the owner of a passing buffer holds one beside it, declared after the buffer.
class ChargedBlock {
public:
  ChargedBlock() = default;
  ~ChargedBlock() {
    if (account_ != nullptr) {
      account_->release(bytes_);
    }
  }
  ChargedBlock(const ChargedBlock &) = delete;
  ChargedBlock &operator=(const ChargedBlock &) = delete;

  // Charges `bytes` more to the current account, if any.
  void charge(std::size_t bytes) {
    if (ChargeScope *account = ChargeScope::current()) {
      account->charge(bytes);
      account_ = account;
      bytes_ += bytes;
    }
  }

private:
  ChargeScope *account_ = nullptr;
  std::size_t bytes_ = 0;
};

// std::make_shared, charged first for its one heap block: the object beside its counts.
template <class T, class... Args> std::shared_ptr<T> makeShared(Args &&...args) {
  charge(ByteBudget::blockBytes(sizeof(T) + 2 * sizeof(void *)));
  return std::make_shared<T>(std::forward<Args>(args)...);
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

// A memory resource that charges `account` for every block it hands out and gives the charge
// back through it when the block comes back: the storage of a JSON tree built while a message is
// read, which must be freed before the account ends.
class ChargedResource final : public boost::json::memory_resource {
public:
  explicit ChargedResource(ChargeScope &account) noexcept : account_(account) {}

private:
  void *do_allocate(std::size_t bytes, std::size_t align) override;
  void do_deallocate(void *block, std::size_t bytes, std::size_t align) override;
  bool do_is_equal(const boost::json::memory_resource &other) const noexcept override {
    return this == &other;
  }

  ChargeScope &account_;
};

} // namespace vaxo::detail
