/*
 * Checks the byte array helpers: integers written to bytes and read back in either order,
 * rotation, prefixing, XOR, slicing and text conversion. Writers and readers are tested as pairs,
 * and so are arrayChunked and flattenToUByteArray, so a change of order on one side shows up
 * against the other. The exception types are part of the contract: std::runtime_error for sizes
 * that do not fit, std::domain_error for a bad slice size.
 */
#include <vaxo/crypto/byte_array_utils.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace vaxo {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ByteArrayUtils, WritersPutBytesInTheirOrder) {
  EXPECT_EQ(toBigEndianUByteArray(std::uint32_t{1}), (Bytes{0, 0, 0, 1}));
  EXPECT_EQ(toLittleEndianUByteArray(std::uint32_t{1}), (Bytes{1, 0, 0, 0}));
  EXPECT_EQ(toLittleEndianTypedUByteArray(std::uint32_t{0x12345678}),
            (Bytes{0x78, 0x56, 0x34, 0x12}));
  // Eight distinct byte values, so that any two swapped positions show.
  const std::uint64_t wide = 0x0102030405060708;
  EXPECT_EQ(toBigEndianUByteArray(wide), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(toLittleEndianUByteArray(wide), (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(toLittleEndianTypedUByteArray(wide), (Bytes{8, 7, 6, 5, 4, 3, 2, 1}));
}

TEST(ByteArrayUtils, ReadersRoundTripAndFillShortInput) {
  for (const std::uint32_t v : {0u, 1u, 0x80u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(fromLittleEndianArrayToUInt(toLittleEndianUByteArray(v)), v);
    EXPECT_EQ(fromBigEndianArrayToUInt(toBigEndianUByteArray(v)), v);
  }
  for (const std::uint64_t v : {std::uint64_t{0}, std::uint64_t{0x8000000000000001},
                                std::numeric_limits<std::uint64_t>::max()}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(fromLittleEndianArrayToULong(toLittleEndianUByteArray(v)), v);
    EXPECT_EQ(fromBigEndianArrayToULong(toBigEndianUByteArray(v)), v);
  }
  // Short input is filled with zero bytes at the end of the array in both orders. {0x34, 0x12} is
  // read as 34 12 00 00, little-endian 0x1234, while {0x12, 0x34} read big-endian becomes
  // 0x12340000, not 0x1234.
  EXPECT_EQ(fromLittleEndianArrayToUInt(Bytes{0x34, 0x12}), 0x1234u);
  EXPECT_EQ(fromLittleEndianArrayToULong(Bytes{0x34, 0x12}), 0x1234u);
  EXPECT_EQ(fromBigEndianArrayToUInt(Bytes{0x12, 0x34}), 0x12340000u);
  EXPECT_EQ(fromBigEndianArrayToULong(Bytes{0x12, 0x34}), 0x1234000000000000u);
  // Bytes are never sign-extended.
  EXPECT_EQ(fromLittleEndianArrayToULong(Bytes{0xFF}), 0xFFu);
  EXPECT_EQ(fromLittleEndianArrayToUInt({}), 0u);
  EXPECT_EQ(fromBigEndianArrayToULong({}), 0u);
}

TEST(ByteArrayUtils, ReadersRejectInputWiderThanTheValue) {
  // Input of exactly the value's width is the limit; one byte more raises instead of being cut.
  EXPECT_NO_THROW(fromLittleEndianArrayToUInt(Bytes(4, 1)));
  EXPECT_NO_THROW(fromBigEndianArrayToUInt(Bytes(4, 1)));
  EXPECT_NO_THROW(fromLittleEndianArrayToULong(Bytes(8, 1)));
  EXPECT_NO_THROW(fromBigEndianArrayToULong(Bytes(8, 1)));
  EXPECT_THROW(fromLittleEndianArrayToUInt(Bytes(5, 1)), std::runtime_error);
  EXPECT_THROW(fromBigEndianArrayToUInt(Bytes(5, 1)), std::runtime_error);
  for (auto read : {&fromLittleEndianArrayToULong, &fromBigEndianArrayToULong}) {
    // StrEq compares the whole message, so any change of its wording fails here.
    EXPECT_THAT([&] { read(Bytes(9, 1)); },
                ::testing::ThrowsMessage<std::runtime_error>(
                    ::testing::StrEq("ore than 8 bytes in input, potential overflow")));
  }
}

TEST(ByteArrayUtils, RotateRightTakesAnyCount) {
  struct Case {
    std::int32_t places;
    std::uint32_t narrow;
    std::uint64_t wide;
  };
  // The count is taken modulo the width of the value, so 33 turns a 32-bit value by 1 but a 64-bit
  // value by 33, which moves bit 0 to bit 31. A negative count turns left. The int32 minimum is a
  // multiple of 64 and changes nothing; the maximum leaves 31 or 63, the same as one place to the
  // left.
  const Case cases[] = {
      {0, 1, 1},
      {1, 0x80000000u, 0x8000000000000000u},
      {33, 0x80000000u, 0x0000000080000000u},
      {32, 1, 0x0000000100000000u},
      {64, 1, 1},
      {-1, 2, 2},
      {-33, 0x00000002u, 0x0000000200000000u},
      {std::numeric_limits<std::int32_t>::min(), 1, 1},
      {std::numeric_limits<std::int32_t>::max(), 2, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.places);
    EXPECT_EQ(rotateRight(std::uint32_t{1}, c.places), c.narrow);
    EXPECT_EQ(rotateRight(std::uint64_t{1}, c.places), c.wide);
  }
  EXPECT_EQ(rotateRight(std::uint32_t{0x12345678}, 8), 0x78123456u);
}

TEST(ByteArrayUtils, PlusAndXor) {
  // The integer goes in front of the array as four little-endian bytes, even when the array is
  // empty.
  EXPECT_EQ(plus(1, {}), (Bytes{1, 0, 0, 0}));
  EXPECT_EQ(plus(0x0A0B0C0D, Bytes{7, 8}), (Bytes{0x0D, 0x0C, 0x0B, 0x0A, 7, 8}));

  EXPECT_EQ(xorBytes(Bytes{0xF0, 0x0F, 0xAA}, Bytes{0xFF, 0xFF, 0x55}), (Bytes{0x0F, 0xF0, 0xFF}));
  EXPECT_EQ(xorBytes(Bytes{1, 2, 3}, Bytes{1, 2, 3}), (Bytes{0, 0, 0}));
  EXPECT_EQ(xorBytes({}, {}), Bytes{});
  // Unequal lengths raise rather than cutting the result to the shorter operand.
  EXPECT_THAT([] { xorBytes(Bytes(3), Bytes(4)); },
              ::testing::ThrowsMessage<std::runtime_error>(
                  ::testing::StrEq("Operands of different sizes are not supported yet")));
}

TEST(ByteArrayUtils, ChunkAndFlatten) {
  // Each byte equals its index, so slices joined in the wrong order would not compare equal.
  Bytes ten(10);
  for (std::size_t i = 0; i < ten.size(); ++i) {
    ten[i] = static_cast<std::uint8_t>(i);
  }
  struct Case {
    std::int32_t sliceSize;
    std::vector<std::size_t> sizes;
  };
  // The last slice takes what is left: ten bytes by 4 give 4, 4 and 2. A slice size beyond the
  // array gives one slice holding everything.
  const Case cases[] = {
      {4, {4, 4, 2}}, {5, {5, 5}}, {20, {10}}, {1, std::vector<std::size_t>(10, 1)}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.sliceSize);
    const auto slices = arrayChunked(ten, c.sliceSize);
    std::vector<std::size_t> sizes;
    for (const auto &s : slices) {
      sizes.push_back(s.size());
    }
    EXPECT_EQ(sizes, c.sizes);
    EXPECT_EQ(flattenToUByteArray(slices), ten);
  }
  // An empty array gives no slices at all, not a single empty one.
  EXPECT_TRUE(arrayChunked({}, 3).empty());
  EXPECT_EQ(flattenToUByteArray({}), Bytes{});
  for (const std::int32_t bad : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(arrayChunked(ten, bad), std::domain_error);
    // The slice size is checked even when there is nothing to slice.
    EXPECT_THROW(arrayChunked({}, bad), std::domain_error);
  }
}

TEST(ByteArrayUtils, TextConversions) {
  EXPECT_EQ(encodeToUByteArray("A\xC3\xA9"), (Bytes{0x41, 0xC3, 0xA9}));
  EXPECT_EQ(encodeToUByteArray(""), Bytes{});
  // decodeToString is not the inverse of encodeToUByteArray: it lists the bytes as signed numbers,
  // so 255 prints as -1 and 128 as -128.
  EXPECT_EQ(decodeToString({}), "[]");
  EXPECT_EQ(decodeToString(Bytes{1, 255, 16}), "[1, -1, 16]");
  EXPECT_EQ(decodeToString(Bytes{0, 128, 127}), "[0, -128, 127]");
}

} // namespace
} // namespace vaxo
