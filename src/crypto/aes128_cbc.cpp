/*
 * Encrypts and decrypts bytes with AES-128-CBC through OpenSSL. Both directions share one routine
 * that checks the key and vector sizes, sets up a context, feeds the input in pieces, lets the
 * final step handle the padding and trims the output. A failing OpenSSL call ends in one helper
 * that throws, and the unique_ptr then frees the context.
 */
#include "crypto/aes128_cbc.hpp"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace vaxo::detail {
namespace {

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// EVP counts in int; longer inputs go through in pieces.
constexpr std::size_t maxPiece = std::size_t{1} << 30;

// OpenSSL gets bare pointers and reads 16 bytes from each, so a shorter span would be read past
// its end.
void checkSizes(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
  if (key.size() != Aes128Cbc::keySize) {
    throw std::invalid_argument("AES-128 key must be 16 bytes, not " + std::to_string(key.size()));
  }
  if (iv.size() != Aes128Cbc::ivSize) {
    throw std::invalid_argument("AES-128-CBC initialisation vector must be 16 bytes, not " +
                                std::to_string(iv.size()));
  }
}

// Names the failing step and OpenSSL's reason, and leaves the thread's error queue empty.
[[noreturn]] void fail(const char *step) {
  std::string message = std::string("AES-128-CBC ") + step + " failed";
  const unsigned long code = ERR_get_error();
  if (code != 0) {
    char reason[256];
    ERR_error_string_n(code, reason, sizeof reason);
    message += ": ";
    message += reason;
  }
  ERR_clear_error();
  throw std::runtime_error(message);
}

std::vector<std::uint8_t> run(bool encrypting, std::span<const std::uint8_t> input,
                              std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
  checkSizes(key, iv);
  // A fresh context per call: nothing of one message stays around for the next.
  CipherContext ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx) {
    fail("context allocation");
  }
  if (EVP_CipherInit_ex2(ctx.get(), EVP_aes_128_cbc(), key.data(), iv.data(), encrypting ? 1 : 0,
                         nullptr) != 1) {
    fail("initialisation");
  }
  const char *step = encrypting ? "encryption" : "decryption";
  // One block of room beyond the input is enough for the padding: 20 plain bytes get a buffer of
  // 36 and fill 32 of it.
  std::vector<std::uint8_t> out(input.size() + Aes128Cbc::ivSize);
  std::size_t written = 0;
  // Empty input skips the loop. Encrypting it still yields one block of padding from the final
  // step, while decrypting it fails there.
  for (std::size_t at = 0; at < input.size(); at += maxPiece) {
    const std::size_t piece = std::min(maxPiece, input.size() - at);
    int produced = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data() + written, &produced, input.data() + at,
                         static_cast<int>(piece)) != 1) {
      fail(step);
    }
    // The cipher may hold back a block between calls, so the write position follows the bytes
    // produced, not those fed in.
    written += static_cast<std::size_t>(produced);
  }
  int produced = 0;
  // When decrypting, the padding is checked here, so a wrong key usually shows only at this step.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &produced) != 1) {
    fail(step);
  }
  written += static_cast<std::size_t>(produced);
  out.resize(written);
  return out;
}

} // namespace

std::vector<std::uint8_t> Aes128Cbc::encrypt(std::span<const std::uint8_t> plain,
                                             std::span<const std::uint8_t> key,
                                             std::span<const std::uint8_t> iv) {
  return run(true, plain, key, iv);
}

std::vector<std::uint8_t> Aes128Cbc::decrypt(std::span<const std::uint8_t> cipher,
                                             std::span<const std::uint8_t> key,
                                             std::span<const std::uint8_t> iv) {
  return run(false, cipher, key, iv);
}

} // namespace vaxo::detail
