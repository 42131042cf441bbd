/*
 * Checks AES-128 in CBC mode against a published vector, then the padding, the refusal of bad
 * ciphertext and the length checks. The vector's key, IV and texts are shared by all the tests.
 * The cipher pads its input, which the standard's vector doesn't, so the comparison covers the
 * leading blocks and the round trip covers the rest.
 */
#include "crypto/aes128_cbc.hpp"

#include <gtest/gtest.h>
#include <openssl/err.h>

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "support/test_data.hpp"

namespace vaxo::detail {
namespace {

using Bytes = std::vector<std::uint8_t>;

using vaxo::test::bytesFromHex;

// NIST SP 800-38A, F.2.1 (CBC-AES128.Encrypt) and F.2.2 (its inverse).
const Bytes nistKey = bytesFromHex("2b7e151628aed2a6abf7158809cf4f3c");
const Bytes nistIv = bytesFromHex("000102030405060708090a0b0c0d0e0f");
const Bytes nistPlain =
    bytesFromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
                 "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710");
const Bytes nistCipher =
    bytesFromHex("7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
                 "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7");

TEST(Aes128Cbc, NistVectorWithItsPaddingBlock) {
  const Bytes cipher = Aes128Cbc::encrypt(nistPlain, nistKey, nistIv);
  // A whole-block message gains one full block of padding after the standard's four blocks.
  ASSERT_EQ(cipher.size(), nistCipher.size() + 16);
  EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 64), nistCipher);
  EXPECT_EQ(Aes128Cbc::decrypt(cipher, nistKey, nistIv), nistPlain);
}

TEST(Aes128Cbc, PaddingFillsToTheNextBlock) {
  // Padding is added even when the size is a whole number of blocks: 15 bytes give 16, 16 give 32
  // and 33 give 48. Empty input gives one block of padding.
  for (std::size_t size = 0; size <= 33; ++size) {
    SCOPED_TRACE(size);
    const Bytes plain(nistPlain.begin(), nistPlain.begin() + static_cast<std::ptrdiff_t>(size));
    const Bytes cipher = Aes128Cbc::encrypt(plain, nistKey, nistIv);
    EXPECT_EQ(cipher.size(), (size / 16 + 1) * 16);
    EXPECT_EQ(Aes128Cbc::decrypt(cipher, nistKey, nistIv), plain);
  }
}

TEST(Aes128Cbc, RefusedCiphertextRaisesAndLeavesNoOpenSslError) {
  const Bytes cipher = Aes128Cbc::encrypt(nistPlain, nistKey, nistIv);
  Bytes otherKey = nistKey;
  // One changed key bit garbles the decrypted padding. A wrong key can by chance leave valid
  // padding, but key and data are fixed here, so the outcome is the same in each run.
  otherKey[0] ^= 1;
  const std::vector<Bytes> refused = {
      {},                                         // no block at all
      Bytes(cipher.begin(), cipher.begin() + 17), // not a whole number of blocks
      Bytes(cipher.begin(), cipher.begin() + 64), // the standard's blocks end without padding
  };
  for (const auto &bad : refused) {
    SCOPED_TRACE(bad.size());
    EXPECT_THROW(Aes128Cbc::decrypt(bad, nistKey, nistIv), std::runtime_error);
    // OpenSSL keeps its errors in a queue for the thread; an entry left behind could be taken for
    // the failure of a later, unrelated call.
    EXPECT_EQ(ERR_peek_error(), 0u);
  }
  EXPECT_THROW(Aes128Cbc::decrypt(cipher, otherKey, nistIv), std::runtime_error);
  EXPECT_EQ(ERR_peek_error(), 0u);
}

TEST(Aes128Cbc, KeyAndIvMustBeSixteenBytes) {
  const Bytes fifteen(15), seventeen(17);
  EXPECT_THROW(Aes128Cbc::encrypt(nistPlain, fifteen, nistIv), std::invalid_argument);
  EXPECT_THROW(Aes128Cbc::encrypt(nistPlain, nistKey, seventeen), std::invalid_argument);
  // This ciphertext has no padding and would raise runtime_error if it were decrypted, so
  // invalid_argument shows that the lengths are checked first.
  EXPECT_THROW(Aes128Cbc::decrypt(nistCipher, seventeen, nistIv), std::invalid_argument);
  EXPECT_THROW(Aes128Cbc::decrypt(nistCipher, nistKey, fifteen), std::invalid_argument);
}

} // namespace
} // namespace vaxo::detail
