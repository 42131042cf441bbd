#pragma once

// The memory one received message may still take once it is read: every record and result
// object built from it is counted before it is made, so a message that asks for more is refused
// while what it has cost stays small.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vaxo::detail {

class ByteBudget {
public:
  explicit ByteBudget(std::size_t bytes) noexcept : bound_(bytes), left_(bytes) {}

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
    if (bytes > left_) {
      refuse();
    }
    left_ -= bytes;
  }

  // `count` times `size` bytes, however large the product.
  void spend(std::size_t count, std::size_t size) {
    if (size != 0 && count > left_ / size) {
      refuse();
    }
    spend(count * size);
  }

  // One heap block for `count` objects of type T.
  template <class T> void spendArrayOf(std::size_t count) {
    if (count > left_ / sizeof(T)) {
      refuse();
    }
    spend(blockBytes(count * sizeof(T)));
  }

  // What `list` holds on the heap, a Boolean list's bits packed.
  template <class T> void spendList(const std::vector<T> &list) {
    if constexpr (std::is_same_v<T, bool>) {
      spend(blockBytes((list.capacity() + 7) / 8));
    } else {
      spendArrayOf<T>(list.capacity());
    }
  }
  template <class T> void spendList(const std::optional<std::vector<T>> &list) {
    if (list) {
      spendList(*list);
    }
  }

private:
  static constexpr std::size_t kGranule = 16;

  [[noreturn, gnu::cold, gnu::noinline]] void refuse() const {
    throw std::length_error("the message needs more than " + std::to_string(bound_) +
                            " bytes of memory once read");
  }

  std::size_t bound_;
  std::size_t left_;
};

} // namespace vaxo::detail
