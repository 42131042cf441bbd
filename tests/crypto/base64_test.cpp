/*
 * Pins down the Base64 codec from both sides: the strict decoder, which raises
 * std::invalid_argument with an exact message, and the lenient internal one, which skips what it
 * cannot use. Fixed vectors come first, then malformed input, then random bytes compared with
 * OpenSSL. The static calls work on text and the encoder() and decoder() objects on byte vectors,
 * so small helpers convert between the two.
 */
#include <vaxo/crypto/base64.hpp>

#include "crypto/base64_internal.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace vaxo {
namespace {

// The span only borrows the text, so the string behind it has to outlive the call that reads it.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()};
}

std::string textOf(const std::vector<std::uint8_t> &bytes) { return {bytes.begin(), bytes.end()}; }

struct Vector {
  const char *plain;
  const char *encoded;
};

// RFC 4648, section 10.
constexpr Vector kRfc4648[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64, Rfc4648VectorsBothWays) {
  for (const auto &v : kRfc4648) {
    SCOPED_TRACE(v.plain);
    EXPECT_EQ(Base64::encode(v.plain), v.encoded);
    EXPECT_EQ(textOf(Base64::encoder().encode(bytesOf(v.plain))), v.encoded);
    EXPECT_EQ(Base64::decode(v.encoded), v.plain);
    EXPECT_EQ(textOf(Base64::decoder().decode(bytesOf(v.encoded))), v.plain);

    // Padding is optional on input; the lenient decoder agrees on valid text.
    std::string unpadded = v.encoded;
    // For the empty vector find_last_not_of gives npos, and npos + 1 wraps to 0, so erase(0) is
    // valid on the empty string. For "Zg==" it gives 1, and erasing from 2 leaves "Zg".
    unpadded.erase(unpadded.find_last_not_of('=') + 1);
    EXPECT_EQ(Base64::decode(unpadded), v.plain);
    EXPECT_EQ(textOf(detail::base64DecodeLenient(v.encoded)), v.plain);
    EXPECT_EQ(textOf(detail::base64DecodeLenient(unpadded)), v.plain);
  }
}

TEST(Base64, UnusedLowBitsOfTheLastGroupAreIgnored) {
  // R is 010001: its top two bits complete 0x41 after Q (010000), and the remaining 0001 is
  // dropped. K in "QUK" likewise leaves two bits over.
  EXPECT_EQ(Base64::decode("QR=="), "A");
  EXPECT_EQ(Base64::decode("QUK"), "AB");
  EXPECT_EQ(Base64::decode("QUJD//8="), Base64::decode("QUJD//9="));
}

TEST(Base64, MalformedInputRaisesItsMessage) {
  using namespace std::string_literals;
  const std::string ending = "Input byte array has wrong 4-byte ending unit";
  const std::string bits = "Last unit does not have enough valid bits";
  const std::string illegal = "Illegal base64 character ";
  const std::string trailing = "Input byte array has incorrect ending byte at ";
  struct Case {
    std::string input;
    std::string message;
  };
  // The rows are grouped by message. The offending byte is printed as signed hex, so 0xC3 (-61)
  // appears as -3d and 0xFF as -1. The trailing position is the index of the first byte after the
  // padding: 4 for "QQ==Q", 8 for "QUJDQQ==QUJD". The s suffix keeps the NUL inside the input,
  // which a plain literal would end at.
  const Case cases[] = {
      {"Q", "Input byte[] should at least have 2 bytes for base64 bytes"},
      {"=", "Input byte[] should at least have 2 bytes for base64 bytes"},
      {"==", ending},
      {"QUJD=", ending},
      {"QQ=", ending},
      {"QQ=A", ending},
      {"QQ=Q==", ending},
      {"Q=", bits},
      {"Q===", bits},
      {"QUJDQ", bits},
      {"QU JD", illegal + "20"},
      {"QU\nJD", illegal + "a"},
      {"QU-J", illegal + "2d"},
      {"QU_J", illegal + "5f"},
      {"QUJD\0"s, illegal + "0"},
      {"Q\xC3\xA9Q", illegal + "-3d"},
      {"QUJD\xFF", illegal + "-1"},
      {"QUJDQUJDQUJDQUJDQUJDQUJDQUJDQUJD*UJDQUJD", illegal + "2a"},
      {"QQ==Q", trailing + "4"},
      {"QQ== ", trailing + "4"},
      {"QQ==\n", trailing + "4"},
      {"QUI=QQ", trailing + "4"},
      {"QUJDQQ==QUJD", trailing + "8"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_THAT([&] { Base64::decoder().decode(bytesOf(c.input)); },
                ::testing::ThrowsMessage<std::invalid_argument>(::testing::Eq(c.message)));
    // The text form passes the same error through.
    EXPECT_THROW(Base64::decode(c.input), std::invalid_argument);
    EXPECT_NO_THROW(detail::base64DecodeLenient(c.input));
  }
}

TEST(Base64, LenientDecoderSkipsWhatTheStrictOneRefuses) {
  // Decoding stops at the first '=', so "QUJD=QUJD" gives ABC once, not twice. A lone "Q" holds
  // six bits, too few for a byte, and gives nothing.
  const Vector cases[] = {
      {"ABC", "QU JD"}, {"ABC", "Q\nU\nJ\nD\n"}, {"ABC", "QUJD=QUJD"}, {"", "Q"},
      {"ABC", "QUJ*D"}, {"AB", "QUI*"},          {"", "===="},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.encoded);
    EXPECT_EQ(textOf(detail::base64DecodeLenient(c.encoded)), c.plain);
  }
}

TEST(Base64, StrayCharacterAtEveryPosition) {
  // 54 bytes: no padding, so every position lies inside the data.
  const std::string valid =
      Base64::encode("a text that is long enough for several groups of eight");
  // The space goes in before each character in turn, never after the last, so valid data always
  // follows it.
  for (std::size_t at = 0; at < valid.size(); ++at) {
    SCOPED_TRACE(at);
    std::string damaged = valid;
    damaged.insert(at, 1, ' ');
    EXPECT_THAT([&] { Base64::decode(damaged); },
                ::testing::ThrowsMessage<std::invalid_argument>(
                    ::testing::StrEq("Illegal base64 character 20")));
    EXPECT_EQ(detail::base64DecodeLenient(damaged), detail::base64DecodeLenient(valid));
  }
}

TEST(Base64, DecodedTextReplacesIllFormedUtf8) {
  // These are a lone continuation byte 0x80 and the lead byte 0xC3 followed by '('. Only the
  // ill-formed byte is replaced; the '(' survives.
  EXPECT_EQ(Base64::decode("gA=="), "\xEF\xBF\xBD");
  EXPECT_EQ(Base64::decode("wyg="), "\xEF\xBF\xBD(");
  EXPECT_EQ(Base64::encode("\xC3\xA9"), "w6k=");
}

TEST(Base64, RandomBytesMatchOpenSslAndRoundTrip) {
  // The fixed seed makes a failing size repeatable.
  std::mt19937 rng(4648);
  std::uniform_int_distribution<int> byte(0, 255);
  std::vector<std::size_t> sizes;
  // Sizes 0 to 100 cover each remainder modulo 3, and so each padding length, many times.
  for (std::size_t n = 0; n <= 100; ++n) {
    sizes.push_back(n);
  }
  sizes.insert(sizes.end(), {1023, 1024, 4096, 65537});
  for (const std::size_t n : sizes) {
    SCOPED_TRACE(n);
    std::vector<std::uint8_t> data(n);
    for (auto &b : data) {
      b = static_cast<std::uint8_t>(byte(rng));
    }
    // Four characters per started group of three bytes, plus one for the NUL that EVP_EncodeBlock
    // writes but leaves out of its count. For n = 4 that is 8 + 1.
    std::vector<unsigned char> reference((n + 2) / 3 * 4 + 1);
    const int written = EVP_EncodeBlock(reference.data(), data.data(), static_cast<int>(n));
    const std::vector<std::uint8_t> encoded = Base64::encoder().encode(data);
    ASSERT_EQ(encoded, std::vector<std::uint8_t>(reference.begin(), reference.begin() + written));
    EXPECT_EQ(detail::base64EncodeToText(data), textOf(encoded));
    EXPECT_EQ(Base64::decoder().decode(encoded), data);
    EXPECT_EQ(detail::base64DecodeLenient(encoded), data);
  }
}

} // namespace
} // namespace vaxo
