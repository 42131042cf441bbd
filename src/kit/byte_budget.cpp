#include "kit/byte_budget.hpp"

#include <new>

namespace vaxo::detail {

constinit thread_local ByteBudget *ByteBudget::current_ = nullptr;

namespace {

bool overAligned(std::size_t align) noexcept { return align > __STDCPP_DEFAULT_NEW_ALIGNMENT__; }

} // namespace

void *ChargedResource::do_allocate(std::size_t bytes, std::size_t align) {
  budget_.spend(ByteBudget::blockBytes(bytes));
  try {
    return overAligned(align) ? ::operator new(bytes, std::align_val_t(align))
                              : ::operator new(bytes);
  } catch (...) {
    budget_.refund(ByteBudget::blockBytes(bytes));
    throw;
  }
}

void ChargedResource::do_deallocate(void *block, std::size_t bytes, std::size_t align) {
  if (overAligned(align)) {
    ::operator delete(block, std::align_val_t(align));
  } else {
    ::operator delete(block);
  }
  budget_.refund(ByteBudget::blockBytes(bytes));
}

} // namespace vaxo::detail
