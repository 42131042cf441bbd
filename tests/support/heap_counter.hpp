#pragma once

// Counts the program's heap use through operator new: the allocations made, and the bytes in use.
// It replaces the global operator new and delete (the forms without an alignment, which are all
// the library uses), so include it in exactly one source file of a program, and only of a program
// that measures: a benchmark or a fuzz target.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace vaxo::test::heap {

inline std::atomic<std::size_t> allocations{0};
inline std::atomic<std::size_t> bytesInUse{0};

// Each block carries its size in front of it, so that a delete without a size can count it off.
inline constexpr std::size_t kHeader = alignof(std::max_align_t);
static_assert(kHeader >= sizeof(std::size_t));

inline void *allocate(std::size_t size) noexcept {
  auto *block = static_cast<unsigned char *>(std::malloc(size + kHeader));
  if (block == nullptr) {
    return nullptr;
  }
  *reinterpret_cast<std::size_t *>(block) = size;
  allocations.fetch_add(1, std::memory_order_relaxed);
  bytesInUse.fetch_add(size, std::memory_order_relaxed);
  return block + kHeader;
}

inline void release(void *pointer) noexcept {
  if (pointer == nullptr) {
    return;
  }
  auto *block = static_cast<unsigned char *>(pointer) - kHeader;
  bytesInUse.fetch_sub(*reinterpret_cast<std::size_t *>(block), std::memory_order_relaxed);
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
