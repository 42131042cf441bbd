/*
 * Converts between unsigned integers and byte vectors in either byte order, and joins, splits,
 * XORs and prints byte sequences. The public conversions are thin wrappers over templates used for
 * 32-bit and 64-bit values, so both widths follow the same rules. The readers take fewer bytes
 * than the integer holds, but refuse more before any shift is made. No state is kept between
 * calls, and results are returned by value.
 */
#include <vaxo/crypto/byte_array_utils.hpp>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <stdexcept>

namespace vaxo {
namespace {

template <typename T> std::vector<std::uint8_t> bigEndian(T value) {
  std::vector<std::uint8_t> out(sizeof(T));
  for (std::size_t k = 0; k < sizeof(T); ++k) {
    // The first byte takes the highest eight bits: for 0x01020304 the shifts are 24, 16, 8 and 0,
    // giving 01 02 03 04.
    out[k] = static_cast<std::uint8_t>(value >> (8 * (sizeof(T) - 1 - k)));
  }
  return out;
}

template <typename T> std::vector<std::uint8_t> littleEndian(T value) {
  std::vector<std::uint8_t> out(sizeof(T));
  for (std::size_t k = 0; k < sizeof(T); ++k) {
    out[k] = static_cast<std::uint8_t>(value >> (8 * k));
  }
  return out;
}

// Must run before the read loops: a byte past the width of T would need a shift count outside the
// type, which is undefined. Shorter and empty input passes.
template <typename T> void checkWidth(std::span<const std::uint8_t> bytes) {
  if (bytes.size() <= sizeof(T)) {
    return;
  }
  if constexpr (sizeof(T) == 8) {
    // The missing "M" is deliberate: the message is fixed letter for letter, as apps already
    // know and may match it. Do not "fix" it.
    throw std::runtime_error("ore than 8 bytes in input, potential overflow");
  } else {
    throw std::runtime_error("more than 4 bytes in input, potential overflow");
  }
}

template <typename T> T readLittleEndian(std::span<const std::uint8_t> bytes) {
  checkWidth<T>(bytes);
  T value = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The cast comes before the shift because a bare byte is promoted to int, too narrow for the
    // shifts of 32 and more that a 64-bit value needs. Absent high bytes stay zero, so 01 02 reads
    // as 0x0201.
    value |= static_cast<T>(bytes[i]) << (8 * i);
  }
  return value;
}

template <typename T> T readBigEndian(std::span<const std::uint8_t> bytes) {
  checkWidth<T>(bytes);
  T value = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Positions count from the top of T, whatever the input length. Short input therefore fills
    // the high bytes: 01 02 read as 32 bits gives 0x01020000, not 0x0102. Empty input gives 0.
    value |= static_cast<T>(bytes[i]) << (8 * (sizeof(T) - 1 - i));
  }
  return value;
}

} // namespace

std::vector<std::uint8_t> toBigEndianUByteArray(std::uint32_t value) { return bigEndian(value); }
std::vector<std::uint8_t> toBigEndianUByteArray(std::uint64_t value) { return bigEndian(value); }
std::vector<std::uint8_t> toLittleEndianTypedUByteArray(std::uint32_t value) {
  return littleEndian(value);
}
std::vector<std::uint8_t> toLittleEndianTypedUByteArray(std::uint64_t value) {
  return littleEndian(value);
}
std::vector<std::uint8_t> toLittleEndianUByteArray(std::uint32_t value) {
  return littleEndian(value);
}
std::vector<std::uint8_t> toLittleEndianUByteArray(std::uint64_t value) {
  return littleEndian(value);
}

std::uint32_t fromLittleEndianArrayToUInt(std::span<const std::uint8_t> bytes) {
  return readLittleEndian<std::uint32_t>(bytes);
}
std::uint64_t fromLittleEndianArrayToULong(std::span<const std::uint8_t> bytes) {
  return readLittleEndian<std::uint64_t>(bytes);
}
std::uint32_t fromBigEndianArrayToUInt(std::span<const std::uint8_t> bytes) {
  return readBigEndian<std::uint32_t>(bytes);
}
std::uint64_t fromBigEndianArrayToULong(std::span<const std::uint8_t> bytes) {
  return readBigEndian<std::uint64_t>(bytes);
}

std::vector<std::uint8_t> plus(std::uint32_t value, std::span<const std::uint8_t> other) {
  std::vector<std::uint8_t> out(4 + other.size());
  for (std::size_t k = 0; k < 4; ++k) {
    // The integer goes in front with its low byte first, so 0x01020304 starts the result with 04
    // 03 02 01.
    out[k] = static_cast<std::uint8_t>(value >> (8 * k));
  }
  std::copy(other.begin(), other.end(), out.begin() + 4);
  return out;
}

std::uint32_t rotateRight(std::uint32_t value, std::int32_t places) {
  // std::rotr takes the count modulo the width, and a negative count rotates left, so no range
  // check is needed.
  return std::rotr(value, places);
}
std::uint64_t rotateRight(std::uint64_t value, std::int32_t places) {
  return std::rotr(value, places);
}

std::vector<std::uint8_t> xorBytes(std::span<const std::uint8_t> a,
                                   std::span<const std::uint8_t> other) {
  if (a.size() != other.size()) {
    throw std::runtime_error("Operands of different sizes are not supported yet");
  }
  std::vector<std::uint8_t> out(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    out[i] = static_cast<std::uint8_t>(a[i] ^ other[i]);
  }
  return out;
}

std::vector<std::vector<std::uint8_t>> arrayChunked(std::span<const std::uint8_t> bytes,
                                                    std::int32_t sliceSize) {
  if (sliceSize <= 0) {
    throw std::domain_error("slice size must be positive");
  }
  const auto size = static_cast<std::size_t>(sliceSize);
  std::vector<std::vector<std::uint8_t>> slices;
  // Rounds up to count a shorter last slice: 10 bytes in slices of 4 give (10 + 3) / 4 = 3,
  // holding 4, 4 and 2 bytes. Empty input gives no slices.
  slices.reserve((bytes.size() + size - 1) / size);
  for (std::size_t pos = 0; pos < bytes.size(); pos += size) {
    const auto slice = bytes.subspan(pos, std::min(size, bytes.size() - pos));
    slices.emplace_back(slice.begin(), slice.end());
  }
  return slices;
}

std::vector<std::uint8_t> flattenToUByteArray(std::span<const std::vector<std::uint8_t>> arrays) {
  // The sizes are summed first so that the appends below never reallocate.
  std::size_t total = 0;
  for (const auto &array : arrays) {
    total += array.size();
  }
  std::vector<std::uint8_t> out;
  out.reserve(total);
  for (const auto &array : arrays) {
    out.insert(out.end(), array.begin(), array.end());
  }
  return out;
}

std::vector<std::uint8_t> encodeToUByteArray(std::string_view text) {
  return {text.begin(), text.end()};
}

std::string decodeToString(std::span<const std::uint8_t> bytes) {
  std::string out = "[";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) {
      out += ", ";
    }
    // Bytes print as signed decimals, so 0xC3 (195) appears as -61. The bytes C3 01 give "[-61,
    // 1]", and empty input gives "[]".
    const int value = bytes[i] < 0x80 ? bytes[i] : bytes[i] - 256;
    char digits[8];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  }
  out += ']';
  return out;
}

} // namespace vaxo
