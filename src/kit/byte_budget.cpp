#include "kit/byte_budget.hpp"

#include <cassert>
#include <new>

namespace vaxo::detail {

constinit thread_local ChargeScope *ChargeScope::current_ = nullptr;

ChargeScope::ChargeScope(ByteBudget &budget, ChargeScope *parent, std::size_t limit) noexcept
    : budget_(budget), parent_(parent), previous_(current_), limit_(limit) {
  current_ = this;
}

ChargeScope::~ChargeScope() {
  assert(current_ == this && "accounts end in the reverse order of their construction");
  giveBack(charged_);
  if (parent_ == nullptr && !kept_) {
    const std::size_t room = budget_.bound_ - budget_.spent_;
    budget_.bound_ -= peakUse_ < room ? peakUse_ : room;
  }
  current_ = previous_;
}

void ChargeScope::charge(std::size_t bytes) {
  if (bytes > budget_.bound_ - budget_.spent_) {
    refuse(budget_.bound_, true);
  }
  for (const ChargeScope *account = this; account != nullptr; account = account->parent_) {
    if (bytes > account->limit_ - account->inUse_) {
      refuse(account->limit_, false);
    }
  }
  for (ChargeScope *account = this; account != nullptr; account = account->parent_) {
    account->inUse_ += bytes;
    account->peakUse_ = account->inUse_ > account->peakUse_ ? account->inUse_ : account->peakUse_;
  }
  charged_ += bytes;
  budget_.spent_ += bytes;
  budget_.peak_ = budget_.spent_ > budget_.peak_ ? budget_.spent_ : budget_.peak_;
}

void ChargeScope::release(std::size_t bytes) noexcept {
  assert(bytes <= charged_ && "a block gives back more than its account was charged");
  giveBack(bytes);
}

void ChargeScope::keep() noexcept {
  // A parent counts them in its use already; only who gives them back changes. Kept charges no
  // longer count toward this account's own limit.
  if (parent_ != nullptr) {
    parent_->charged_ += charged_;
  }
  inUse_ -= charged_;
  charged_ = 0;
  kept_ = true;
}

void ChargeScope::giveBack(std::size_t bytes) noexcept {
  for (ChargeScope *account = this; account != nullptr; account = account->parent_) {
    account->inUse_ -= bytes;
  }
  charged_ -= bytes;
  budget_.spent_ -= bytes;
}

void ChargeScope::refuse(std::size_t limit, bool ofBudget) const {
  throw std::length_error(ofBudget
                              ? "the message does not fit in what is left of the " +
                                    std::to_string(limit) + " bytes that this call may take so far"
                              : "the message does not fit in the " + std::to_string(limit) +
                                    " bytes that reading one message may take");
}

namespace {

bool overAligned(std::size_t align) noexcept { return align > __STDCPP_DEFAULT_NEW_ALIGNMENT__; }

} // namespace

void *ChargedResource::do_allocate(std::size_t bytes, std::size_t align) {
  account_.charge(ByteBudget::blockBytes(bytes));
  try {
    return overAligned(align) ? ::operator new(bytes, std::align_val_t(align))
                              : ::operator new(bytes);
  } catch (...) {
    account_.release(ByteBudget::blockBytes(bytes));
    throw;
  }
}

void ChargedResource::do_deallocate(void *block, std::size_t bytes, std::size_t align) {
  if (overAligned(align)) {
    ::operator delete(block, std::align_val_t(align));
  } else {
    ::operator delete(block);
  }
  account_.release(ByteBudget::blockBytes(bytes));
}

} // namespace vaxo::detail
