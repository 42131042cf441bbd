#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vaxo {

// Fixed-width values to bytes. The typed and untyped little-endian writers give the same bytes;
// both names are kept for callers of either.
std::vector<std::uint8_t> toBigEndianUByteArray(std::uint32_t value);
std::vector<std::uint8_t> toBigEndianUByteArray(std::uint64_t value);
std::vector<std::uint8_t> toLittleEndianTypedUByteArray(std::uint32_t value);
std::vector<std::uint8_t> toLittleEndianTypedUByteArray(std::uint64_t value);
std::vector<std::uint8_t> toLittleEndianUByteArray(std::uint32_t value);
std::vector<std::uint8_t> toLittleEndianUByteArray(std::uint64_t value);

// Bytes to values. Shorter input leaves the missing bytes 0: the high bytes for little endian,
// the low bytes for big endian. Longer input than the width raises std::runtime_error.
std::uint32_t fromLittleEndianArrayToUInt(std::span<const std::uint8_t> bytes);
std::uint64_t fromLittleEndianArrayToULong(std::span<const std::uint8_t> bytes);
std::uint32_t fromBigEndianArrayToUInt(std::span<const std::uint8_t> bytes);
std::uint64_t fromBigEndianArrayToULong(std::span<const std::uint8_t> bytes);

// The value's four bytes least significant first, followed by `other`.
std::vector<std::uint8_t> plus(std::uint32_t value, std::span<const std::uint8_t> other);

// Any count is defined: it is taken modulo the width, and a negative one rotates left.
std::uint32_t rotateRight(std::uint32_t value, std::int32_t places);
std::uint64_t rotateRight(std::uint64_t value, std::int32_t places);

// Element-wise exclusive or; operands of different sizes raise std::runtime_error.
std::vector<std::uint8_t> xorBytes(std::span<const std::uint8_t> a,
                                   std::span<const std::uint8_t> other);

// Consecutive slices of `sliceSize` bytes, the last one shorter if needed; a size of 0 or below
// raises std::domain_error.
std::vector<std::vector<std::uint8_t>> arrayChunked(std::span<const std::uint8_t> bytes,
                                                    std::int32_t sliceSize);
std::vector<std::uint8_t> flattenToUByteArray(std::span<const std::vector<std::uint8_t>> arrays);

// The UTF-8 bytes of the text.
std::vector<std::uint8_t> encodeToUByteArray(std::string_view text);
// A listing of the bytes as signed decimals, "[1, -1, 16]"; not a UTF-8 decoding.
std::string decodeToString(std::span<const std::uint8_t> bytes);

} // namespace vaxo
