/*
 * Compares an RC4 cipher class with published keystreams and with OpenSSL, byte for byte. The
 * class keeps one keystream for encode and another for decode, and each goes on from where its
 * last call ended. The helper openSslRc4 sets up a new state on each call, so a comparison holds
 * only when the encoder under test also starts at keystream byte zero. Keys and data are drawn
 * from generators with fixed seeds, so a failing run can be repeated.
 */
#include <vaxo/crypto/rc4_encoder.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// The low-level RC4 call serves only as an independent reference here.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rc4.h>

#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/test_data.hpp"

namespace vaxo {
namespace {

using vaxo::test::bytesFromHex;

std::vector<std::uint8_t> randomBytes(std::mt19937 &rng, std::size_t n) {
  // The standard does not allow character types for this distribution, so values are drawn as int,
  // both ends included, and narrowed below.
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<std::uint8_t> out(n);
  for (auto &b : out) {
    b = static_cast<std::uint8_t>(byte(rng));
  }
  return out;
}

std::vector<std::uint8_t> openSslRc4(const std::vector<std::uint8_t> &key,
                                     const std::vector<std::uint8_t> &data) {
  RC4_KEY state;
  // Setting the key on a local state rewinds the keystream, which is why a multi-call result has
  // to be joined before it is compared with this one.
  RC4_set_key(&state, static_cast<int>(key.size()), key.data());
  std::vector<std::uint8_t> out(data.size());
  RC4(&state, data.size(), data.data(), out.data());
  return out;
}

TEST(RC4Encoder, Rfc6229Keystreams) {
  struct Case {
    const char *key;
    std::size_t offset;
    const char *keystream;
  };
  const Case cases[] = {
      {"0102030405", 0, "b2396305f03dc027ccc3524a0a1118a8"},
      {"0102030405", 16, "6982944f18fc82d589c403a47a0d0919"},
      {"0102030405", 240, "28cb1132c96ce286421dcaadb8b69eae"},
      {"0102030405", 256, "1cfcf62b03eddb641d77dfcf7f8d8c93"},
      {"0102030405060708090a0b0c0d0e0f10", 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
      {"0102030405060708090a0b0c0d0e0f10", 16, "5248c4959014126a6e8a84f11d1a9e1c"},
      {"0102030405060708090a0b0c0d0e0f10", 240, "065902e4b620f6cc36c8589f66432f2b"},
      {"0102030405060708090a0b0c0d0e0f10", 256, "d39d566bc6bce3010768151549f3873f"},
  };
  // RC4 XORs data with its keystream, so zeros come out as the keystream itself. 272 is 256 + 16,
  // the end of the furthest window in the table.
  const std::vector<std::uint8_t> zeros(272, 0);
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.key) + " @" + std::to_string(c.offset));
    RC4Encoder rc4(bytesFromHex(c.key));
    const auto encrypted = rc4.encode(zeros, 0, 272);
    // Run on the same object after encode, this still has to give bytes 0 to 271. With one shared
    // keystream it would give bytes 272 to 543.
    const auto decrypted = rc4.decode(zeros, 0, 272);
    const auto expected = bytesFromHex(c.keystream);
    const auto at = static_cast<std::ptrdiff_t>(c.offset);
    EXPECT_EQ(std::vector<std::uint8_t>(encrypted.begin() + at, encrypted.begin() + at + 16),
              expected);
    EXPECT_EQ(std::vector<std::uint8_t>(decrypted.begin() + at, decrypted.begin() + at + 16),
              expected);
  }
}

TEST(RC4Encoder, MatchesOpenSslOnRandomKeysAcrossCalls) {
  std::mt19937 rng(6229);
  // 1 and 256 are the shortest and longest keys the constructor accepts.
  for (const std::size_t keySize : {1u, 2u, 5u, 16u, 31u, 255u, 256u}) {
    SCOPED_TRACE(keySize);
    const auto key = randomBytes(rng, keySize);
    const auto data = randomBytes(rng, 3000);
    const auto expected = openSslRc4(key, data);

    // The keystream carries over between calls, whatever the slices.
    RC4Encoder rc4(key);
    std::vector<std::uint8_t> joined;
    std::size_t pos = 0;
    // A step of 0 is possible, so empty slices fall between the others; the loop then simply draws
    // again.
    std::uniform_int_distribution<std::size_t> step(0, 700);
    while (pos < data.size()) {
      // The last slice is cut to what is left: at position 2900 a step of 400 becomes 100.
      const std::size_t len = std::min(step(rng), data.size() - pos);
      const auto part =
          rc4.encode(data, static_cast<std::int32_t>(pos), static_cast<std::int32_t>(len));
      ASSERT_EQ(part.size(), len);
      joined.insert(joined.end(), part.begin(), part.end());
      pos += len;
    }
    EXPECT_EQ(joined, expected);
    // The decryption keystream has not moved meanwhile.
    EXPECT_EQ(rc4.decode(expected, 0, static_cast<std::int32_t>(expected.size())), data);
  }
}

TEST(RC4Encoder, MatchesOpenSslOnManySixteenByteKeys) {
  // Sixteen-byte keys, the envelope's, have a schedule of their own with a rare case (a swap
  // that writes the entry the next step reads, one step in 256) that a single key may miss.
  std::mt19937 rng(16);
  for (int round = 0; round < 500; ++round) {
    const auto key = randomBytes(rng, 16);
    const auto data = randomBytes(rng, 24);
    // A new encoder for each round, because both the key and the start of the keystream must match
    // the reference.
    RC4Encoder rc4(key);
    ASSERT_EQ(rc4.encode(data, 0, static_cast<std::int32_t>(data.size())), openSslRc4(key, data))
        << "round " << round;
  }
}

TEST(RC4Encoder, KeyLengthOutsideOneTo256Raises) {
  for (const std::size_t size : {0u, 257u, 1000u}) {
    SCOPED_TRACE(size);
    // Parentheses give size copies of 7; braces would ask for a list of two elements.
    const std::vector<std::uint8_t> key(size, 7);
    EXPECT_THAT([&] { RC4Encoder rc4(key); },
                ::testing::ThrowsMessage<std::invalid_argument>(
                    ::testing::StrEq("key must be between 1 and 256 bytes")));
  }
}

TEST(RC4Encoder, OffsetAndLengthSelectTheBytes) {
  const std::vector<std::uint8_t> key = {1, 2, 3};
  const std::vector<std::uint8_t> data = {10, 20, 30, 40, 50};
  RC4Encoder rc4(key);
  EXPECT_TRUE(rc4.encode(data, 0, 0).empty());
  // Offset 5 is one past the last byte, the furthest start that still lies within the data.
  EXPECT_TRUE(rc4.encode(data, 5, 0).empty());
  // An empty range reaches no byte, wherever it starts.
  EXPECT_TRUE(rc4.encode(data, 6, 0).empty());
  EXPECT_TRUE(rc4.decode(data, -1, 0).empty());
  const auto tail = rc4.encode(data, 2, 3);
  // The same three bytes under the first three keystream bytes: the empty calls drew none.
  const std::vector<std::uint8_t> sub(data.begin() + 2, data.end());
  EXPECT_EQ(tail, openSslRc4(key, sub));
  EXPECT_EQ(data, (std::vector<std::uint8_t>{10, 20, 30, 40, 50}));
}

TEST(RC4Encoder, RefusedRangeLeavesTheKeystreamUnchanged) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  struct Case {
    std::int32_t offset;
    std::int32_t len;
    // Picks the expected exception: a negative length is an invalid argument, a range that leaves
    // the data is out of range.
    bool negativeLength;
  };
  // With five bytes of data, {3, 3} would end at 6, one byte too far. {1, kMax} and {kMax, 1} add
  // up to more than 32 signed bits can hold, so a bounds check that adds them in that type would
  // overflow.
  const Case cases[] = {
      {0, -1, true}, {0, kMin, true},     {-1, 2, false},   {kMin, 1, false}, {3, 3, false},
      {0, 6, false}, {kMax, kMax, false}, {1, kMax, false}, {kMax, 1, false},
  };
  const std::vector<std::uint8_t> key = {9, 8, 7, 6};
  const std::vector<std::uint8_t> data = {1, 2, 3, 4, 5};
  const auto expected = openSslRc4(key, data);
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + "," + std::to_string(c.len));
    RC4Encoder rc4(key);
    if (c.negativeLength) {
      EXPECT_THROW(rc4.encode(data, c.offset, c.len), std::invalid_argument);
      EXPECT_THROW(rc4.decode(data, c.offset, c.len), std::invalid_argument);
    } else {
      EXPECT_THROW(rc4.encode(data, c.offset, c.len), std::out_of_range);
      EXPECT_THROW(rc4.decode(data, c.offset, c.len), std::out_of_range);
    }
    // Had a refused call used up keystream, these five bytes would be encrypted under later
    // keystream bytes and differ from the reference. Encode and decode are checked apart because
    // each has its own position.
    EXPECT_EQ(rc4.encode(data, 0, 5), expected);
    EXPECT_EQ(rc4.decode(data, 0, 5), expected);
  }
}

} // namespace
} // namespace vaxo
