#pragma once

// Freezing hands a finished object out through a pointer to const. Everything reachable from it
// is held by value (or through pointers to const), so the whole graph is read-only from then on:
// a change does not compile, and the graph can be read from several threads at once.

#include "kit/byte_budget.hpp"

#include <memory>
#include <type_traits>
#include <utility>

namespace vaxo {

namespace detail {
template <class T> struct IsOwningPointer : std::false_type {};
template <class T> struct IsOwningPointer<std::unique_ptr<T>> : std::true_type {};
template <class T> struct IsOwningPointer<std::shared_ptr<T>> : std::true_type {};
} // namespace detail

// Moves a finished object into its frozen handle, charged like every block built from a message.
// Only rvalues are taken, so that freezing never copies a graph behind the caller's back.
template <class T>
requires(!std::is_lvalue_reference_v<T> && !std::is_const_v<T> &&
         !detail::IsOwningPointer<T>::value) std::shared_ptr<const T> freeze(T &&object) {
  return detail::makeShared<const T>(std::move(object));
}

// An object that nobody built stays absent.
template <class T> std::shared_ptr<const T> freeze(std::unique_ptr<T> object) {
  return std::shared_ptr<const T>(std::move(object));
}

// Freezing a frozen handle passes it over and gives the same object back.
template <class T> std::shared_ptr<const T> freeze(std::shared_ptr<const T> frozen) noexcept {
  return frozen;
}

} // namespace vaxo
