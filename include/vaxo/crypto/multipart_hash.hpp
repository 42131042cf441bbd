#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vaxo {

// A hash that is fed in parts and finished once, so that callers can hold any of the library's
// multipart hashers through one type.
class MultipartHash {
public:
  virtual ~MultipartHash() = default;

  // Appends bytes to the message; refuses an empty array and a finished hasher.
  virtual void update(std::span<const std::uint8_t> data) = 0;

  // Finishes the message and returns its digest; later calls return the same digest.
  virtual std::vector<std::uint8_t> digest() = 0;

protected:
  MultipartHash() = default;
  MultipartHash(const MultipartHash &) = default;
  MultipartHash &operator=(const MultipartHash &) = default;
};

} // namespace vaxo
