#pragma once

// Counts the heap use of one thread (heap_counts.hpp) by replacing the global operator new and
// delete (the forms without an alignment, which are all the library uses). Include it in exactly
// one source file of a program, and only of a program that measures on one thread: a benchmark,
// a fuzz target or the heap tests.

#include "support/heap_counts.hpp"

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
