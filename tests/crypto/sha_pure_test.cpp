/*
 * Checks two SHA-2 hashers against the FIPS examples and OpenSSL. The tests are typed, so each
 * body runs once per hasher, and the fixture supplies the block size and expected digest that
 * differ. A hasher holds eight state words, a count of bytes already compressed and a partly
 * filled block; updates feed these until digest finishes the message and closes it to further
 * input. The last two tests go below that, to the compression function and to a switch that forces
 * its portable path and has to be set back.
 */
#include <vaxo/crypto/sha256_pure.hpp>
#include <vaxo/crypto/sha512_pure.hpp>

#include "crypto/sha_compress.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vaxo {
namespace {

static_assert(Sha256Pure::MAX_HASH_BYTES == Sha256Properties::MAX_HASH_BYTES);
static_assert(Sha512Pure::MAX_HASH_BYTES == Sha512Properties::MAX_HASH_BYTES);
// These sizes are in bits: 64 and 128 bytes. The tests below use the byte constant instead.
static_assert(Sha256Pure::BLOCK_SIZE == 512 && Sha512Pure::BLOCK_SIZE == 1024);

using Bytes = std::vector<std::uint8_t>;

// Each char becomes one unsigned byte with the same bits, so text beyond ASCII passes through as
// its encoded bytes.
Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string hex(const Bytes &bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (const auto b : bytes) {
    // High half first: 0xba gives digit 11, then digit 10, which is "ba".
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

Bytes pattern(std::size_t size, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out(size);
  for (auto &b : out) {
    // Keeps the low eight bits of each draw. The standard fixes this generator's output, so a seed
    // gives the same message on every platform.
    b = static_cast<std::uint8_t>(rng());
  }
  return out;
}

template <class Sha> const EVP_MD *opensslMd() {
  // The digest size tells the two hashers apart: 32 bytes means SHA-256.
  return Sha::MAX_HASH_BYTES == 32 ? EVP_sha256() : EVP_sha512();
}

template <class Sha> Bytes opensslDigest(const Bytes &message) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // EVP_Digest returns 1 on success and stores the real digest length in size, which cuts the
  // oversized buffer to fit. Throwing stops a failed reference from being compared as if it were a
  // digest.
  if (EVP_Digest(message.data(), message.size(), out, &size, opensslMd<Sha>(), nullptr) != 1) {
    throw std::runtime_error("EVP_Digest failed");
  }
  return Bytes(out, out + size);
}

// Matched in full, so a change of wording in the hashers has to be repeated here.
constexpr std::string_view emptyMessage = "Updating with empty array is not allowed. If you need "
                                          "empty hash, just call digest without updating";

// The call raises std::runtime_error with exactly this message.
auto raisesRuntimeError(std::string_view message) {
  return ::testing::ThrowsMessage<std::runtime_error>(::testing::StrEq(std::string(message)));
}

struct Vector {
  std::string message;
  const char *sha256;
  const char *sha512;
};

// The examples of FIPS 180-4.
const Vector fipsVectors[] = {
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
     "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
     "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
     "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
     "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c335"
     "96fd15c13b1b07f9aa1d3bea57789ca031ad85c7a71dd70354ec631238ca3445"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnop"
     "q"
     "rsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1",
     "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
     "501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0",
     "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973eb"
     "de0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b"},
};

template <class Sha> class ShaPureTest : public ::testing::Test {
protected:
  // A constant rather than a specialisation, so both branches of each choice made with it must
  // compile for both hashers.
  static constexpr bool is256 = Sha::MAX_HASH_BYTES == 32;
  static constexpr std::size_t block = Sha::BLOCK_SIZE_IN_BYTES;
  static const char *expected(const Vector &v) { return is256 ? v.sha256 : v.sha512; }
};

using Families = ::testing::Types<Sha256Pure, Sha512Pure>;
TYPED_TEST_SUITE(ShaPureTest, Families);

TYPED_TEST(ShaPureTest, FipsExamplesOneShotAndMultipart) {
  for (const auto &v : fipsVectors) {
    // Cut to 20 characters, since one of the messages is a million letters long.
    SCOPED_TRACE(v.message.substr(0, 20));
    const Bytes message = bytesOf(v.message);
    EXPECT_EQ(hex(TypeParam::digest(message)), this->expected(v));
    TypeParam sha;
    // An empty update throws, so the empty message is hashed by calling digest with no update at
    // all.
    if (!v.message.empty()) {
      sha.update(std::string_view(v.message));
    }
    EXPECT_EQ(hex(sha.digest()), this->expected(v));
  }
}

struct PaddingCase {
  std::int64_t size;
  // Padding bytes without the length field that follows them.
  std::size_t expansion;
};
// 55 + 1 + 8 fills one 64-byte block exactly. At 56 the marker and length no longer fit, so the
// padding grows to 64 and the total is 56 + 64 + 8 = 128.
const PaddingCase padding256[] = {{0, 56},  {55, 1},  {56, 64}, {63, 57},
                                  {64, 56}, {65, 55}, {183, 1}, {184, 64}};
// The same edges with a 16-byte length field: 111 + 1 + 16 = 128, while 112 + 128 + 16 = 256.
const PaddingCase padding512[] = {{0, 112},   {111, 1},   {112, 128}, {127, 113},
                                  {128, 112}, {129, 111}, {367, 1},   {368, 128}};

// Around every padding edge the tail takes one block or two.
TYPED_TEST(ShaPureTest, PaddingEdges) {
  const std::int64_t lengthField = this->is256 ? 8 : 16;
  // Each span carries its array's length in its type, so the two tables need the same number of
  // entries for this choice to compile.
  for (const auto &c : this->is256 ? std::span(padding256) : std::span(padding512)) {
    SCOPED_TRACE(c.size);
    const Bytes padding = TypeParam::createExpansionArray(c.size);
    ASSERT_EQ(padding.size(), c.expansion);
    EXPECT_EQ((c.size + static_cast<std::int64_t>(padding.size()) + lengthField) %
                  static_cast<std::int64_t>(this->block),
              0);
    EXPECT_EQ(padding[0], 0x80);
    // The padding is one 0x80 byte followed by zeros, so the zeros number one less than its size.
    EXPECT_EQ(std::count(padding.begin(), padding.end(), 0),
              static_cast<std::ptrdiff_t>(padding.size()) - 1);
    const Bytes message = pattern(static_cast<std::size_t>(c.size), 7);
    EXPECT_EQ(TypeParam::digest(message), opensslDigest<TypeParam>(message));
  }
}

// Sizes that no message has (negative, or so large that the bit count wraps) still give a short
// padding, never a failure.
TYPED_TEST(ShaPureTest, ExpansionOfAnySizeStaysWithinOneBlock) {
  // Multiplied by eight, INT64_MAX / 8 still fits in 64 signed bits, while 2^61 gives 2^64 and
  // wraps to zero.
  for (const std::int64_t size : {std::int64_t{-1}, std::int64_t{-1000}, INT64_MIN, INT64_MAX,
                                  INT64_MAX / 8, std::int64_t{1} << 61}) {
    SCOPED_TRACE(size);
    const Bytes padding = TypeParam::createExpansionArray(size);
    // Must stop the test on failure, because reading the first element below needs one to exist.
    ASSERT_GE(padding.size(), 1u);
    EXPECT_LE(padding.size(), 2 * this->block);
    EXPECT_EQ(padding[0], 0x80);
  }
}

// Every length from 0 to 300, in one shot and in two updates split at every point.
TYPED_TEST(ShaPureTest, SweepAgainstOpenSsl) {
  // 300 goes past four blocks of 64 bytes and two of 128, so both hashers meet their padding edges
  // more than once.
  for (std::size_t n = 0; n <= 300; ++n) {
    SCOPED_TRACE(n);
    const Bytes message = pattern(n, static_cast<std::uint32_t>(n));
    const Bytes expected = opensslDigest<TypeParam>(message);
    ASSERT_EQ(TypeParam::digest(message), expected);
    // Starts at 1 and stops short of n because an empty piece would be refused; lengths 0 and 1
    // therefore have no split.
    for (std::size_t split = 1; split < n; ++split) {
      TypeParam sha;
      // Calls go through the base class, which shows that the shared interface reaches the right
      // hasher.
      MultipartHash &hash = sha;
      hash.update(std::span(message).first(split));
      hash.update(std::span(message).subspan(split));
      ASSERT_EQ(hash.digest(), expected) << "split at " << split;
    }
  }
}

TYPED_TEST(ShaPureTest, UpdatesOfEveryShape) {
  const std::size_t b = this->block;
  const Bytes message = pattern(3 * b + 17, 99);
  const Bytes expected = opensslDigest<TypeParam>(message);
  // Sizes of successive updates. Each row must add up to the message, 3 * b + 17: for example 10 +
  // (2 * b + 7) + b.
  const std::vector<std::vector<std::size_t>> shapes = {
      std::vector<std::size_t>(message.size(), 1), // one byte per call
      {10, b - 10, b, b, 17},                      // the second call completes a block exactly
      {b, b, b, 17},                               // whole blocks into an empty buffer
      {10, 2 * b + 7, b},                          // several blocks and a remainder in one call
      {message.size()},
  };
  for (const auto &shape : shapes) {
    SCOPED_TRACE(shape.size());
    TypeParam sha;
    std::size_t at = 0;
    for (const auto size : shape) {
      Bytes piece(message.begin() + static_cast<std::ptrdiff_t>(at),
                  message.begin() + static_cast<std::ptrdiff_t>(at + size));
      sha.update(piece);
      piece.assign(piece.size(), 0xee); // what was fed is a copy
      at += size;
    }
    ASSERT_EQ(at, message.size());
    // The counter covers whole compressed blocks and the buffer counter the rest. With 64-byte
    // blocks the message of 209 bytes ends as 192 and 17.
    EXPECT_EQ(sha.counter() + sha.bufferCounter(), static_cast<std::int64_t>(message.size()));
    EXPECT_EQ(sha.counter() % static_cast<std::int64_t>(b), 0);
    EXPECT_EQ(sha.digest(), expected);
  }
}

TYPED_TEST(ShaPureTest, EmptyUpdateIsRefusedAndChangesNothing) {
  TypeParam sha;
  sha.update(bytesOf("ab"));
  EXPECT_THAT([&] { sha.update(Bytes{}); }, raisesRuntimeError(emptyMessage));
  EXPECT_THAT([&] { sha.update(std::string_view{}); }, raisesRuntimeError(emptyMessage));
  // Still the two bytes of "ab", so adding "c" must give the digest of "abc".
  EXPECT_EQ(sha.bufferCounter(), 2);
  sha.update(std::string_view("c"));
  EXPECT_EQ(hex(sha.digest()), this->expected(fipsVectors[0]));
}

TYPED_TEST(ShaPureTest, FinishedHasherRefusesUpdatesAndRepeatsItsDigest) {
  TypeParam sha;
  sha.update(bytesOf("abc"));
  const Bytes first = sha.digest();
  EXPECT_TRUE(sha.digested());
  const std::string finished = this->is256 ? "This instance of updateable SHA256 was already "
                                             "finished once. You should use new instance"
                                           : "This instance of updateable SHA512 was already "
                                             "finished once. You should use new instance";
  EXPECT_THAT([&] { sha.update(bytesOf("d")); }, raisesRuntimeError(finished));
  EXPECT_THAT([&] { sha.update(std::string_view("d")); }, raisesRuntimeError(finished));
  // Empty text: SHA-256 looks at the finished state first, SHA-512 at the text first.
  EXPECT_THAT([&] { sha.update(std::string_view{}); },
              raisesRuntimeError(this->is256 ? finished : std::string(emptyMessage)));
  // For bytes, unlike text, both hashers complain about the empty input before they look at the
  // finished state.
  EXPECT_THAT([&] { sha.update(Bytes{}); }, raisesRuntimeError(emptyMessage));
  // A second digest returns the stored result; padding the state again would give something else.
  EXPECT_EQ(sha.digest(), first);
  EXPECT_EQ(hex(first), this->expected(fipsVectors[0]));

  // Only a real digest counts as finished: the public flag set by hand does not turn the
  // running state into a "digest".
  TypeParam marked;
  marked.update(bytesOf("abc"));
  marked.setDigested(true);
  EXPECT_EQ(hex(marked.digest()), this->expected(fipsVectors[0]));
}

// A state copied field by field into a new hasher carries on the same message.
TYPED_TEST(ShaPureTest, SettersCarryAStateOver) {
  const Bytes message = pattern(2 * this->block + 30, 5);
  TypeParam source;
  // One whole block is compressed and 20 bytes wait in the buffer, so the copy needs all four
  // parts: words, counter, fill level and buffer.
  source.update(std::span(message).first(this->block + 20));
  TypeParam copy;
  copy.setH(source.h());
  copy.setCounter(source.counter());
  copy.setBufferCounter(source.bufferCounter());
  copy.setBuffer(source.buffer());
  copy.update(std::span(message).subspan(this->block + 20));
  EXPECT_EQ(copy.digest(), opensslDigest<TypeParam>(message));
  copy.setDigested(false);
  EXPECT_FALSE(copy.digested());
}

TYPED_TEST(ShaPureTest, SettersRefuseBrokenStates) {
  using Word = typename TypeParam::Word;
  const std::int64_t b = static_cast<std::int64_t>(this->block);
  TypeParam sha;
  sha.update(bytesOf("abc"));
  // The state has eight words, so these are one too few and one too many.
  const std::vector<Word> sevenWords(7), nineWords(9);
  const Bytes shortBuffer(this->block - 1), longBuffer(this->block + 1);
  EXPECT_THROW(sha.setH(sevenWords), std::invalid_argument);
  EXPECT_THROW(sha.setH(nineWords), std::invalid_argument);
  EXPECT_THROW(sha.setBuffer(shortBuffer), std::invalid_argument);
  EXPECT_THROW(sha.setBuffer(longBuffer), std::invalid_argument);
  // The fill level may run from 0 to b - 1, since a full block is compressed and does not stay in
  // the buffer. 1000 is too large for either block size.
  for (const std::int32_t bad : {-1, static_cast<std::int32_t>(b), 1000}) {
    EXPECT_THROW(sha.setBufferCounter(bad), std::invalid_argument) << bad;
  }
  // The counter must be a multiple of the block size and not negative: -b fails on its sign, b + 1
  // and 1 on the remainder.
  for (const std::int64_t bad : {std::int64_t{-1} * b, b + 1, std::int64_t{1}}) {
    EXPECT_THROW(sha.setCounter(bad), std::invalid_argument) << bad;
  }
  sha.setBufferCounter(static_cast<std::int32_t>(b - 1));
  EXPECT_EQ(sha.bufferCounter(), b - 1);
  // Puts back the true fill level for "abc". The right digest then shows that the refused setters
  // changed nothing.
  sha.setBufferCounter(3);
  EXPECT_EQ(hex(sha.digest()), this->expected(fipsVectors[0]));
}

TYPED_TEST(ShaPureTest, TextIsHashedAsItsUtf8Bytes) {
  // Some of these characters take two or three bytes, so counting characters instead of bytes
  // would give a wrong length and digest.
  const std::string text = "grüße, 世界";
  TypeParam sha;
  sha.update(std::string_view(text));
  EXPECT_EQ(sha.digest(), opensslDigest<TypeParam>(bytesOf(text)));
}

// Whichever path the processor gets, it must agree with the plain portable rounds.
TYPED_TEST(ShaPureTest, FastPathAgreesWithThePortableRounds) {
  using Family = std::conditional_t<TestFixture::is256, detail::Sha256Family, detail::Sha512Family>;
  const Bytes data = pattern(this->block * 37, 11);
  // 37 is odd, so a path that takes blocks in pairs still has a single one to finish.
  for (const std::size_t blocks :
       {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{37}}) {
    // Compression updates the state in place, so each path gets its own copy of the initial words.
    auto fast = Family::iv;
    auto portable = Family::iv;
    detail::shaCompress<Family>(fast, data.data(), blocks);
    detail::shaCompressPortable<Family>(portable, data.data(), blocks);
    EXPECT_EQ(fast, portable) << blocks << " blocks; SHA-256 hardware "
                              << detail::sha256UsesHardware();
  }
}

// Whole digests with the portable path forced, one-shot and in uneven parts, as the benchmarks
// run them; the switch must really turn the processor's instructions off.
TYPED_TEST(ShaPureTest, ForcedPortablePathGivesTheSameDigests) {
  // The switch lies outside the hashers and outlasts this test unless it is reset. The checks
  // below use EXPECT, so a mismatch does not return before the reset at the end.
  detail::shaForcePortable(true);
  EXPECT_FALSE(detail::sha256UsesHardware());
  // Nothing, a tail whose padding spills into a second block, and several blocks with a remainder.
  for (const std::size_t size : {std::size_t{0}, this->block - 1, 5 * this->block + 3}) {
    SCOPED_TRACE(size);
    const Bytes data = pattern(size, 29);
    EXPECT_EQ(TypeParam::digest(data), opensslDigest<TypeParam>(data));
    // Leaves out the empty message, which has no first seven bytes to split off; both pieces are
    // then non-empty, as update requires.
    if (size > 7) {
      TypeParam sha;
      sha.update(std::span(data).first(7));
      sha.update(std::span(data).subspan(7));
      EXPECT_EQ(sha.digest(), opensslDigest<TypeParam>(data));
    }
  }
  // Lets later tests in the same process use the processor's instructions again.
  detail::shaForcePortable(false);
}

} // namespace
} // namespace vaxo
