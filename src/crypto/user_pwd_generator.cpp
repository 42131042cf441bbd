/*
 * Turns a raw password into the lowercase hex text of a SHA-512 digest, taken over the current
 * secret snapshot's salt followed by the password.
 */
#include <vaxo/crypto/user_pwd_generator.hpp>

#include <vaxo/crypto/sha512_pure.hpp>

#include "crypto/secret_access.hpp"
#include "kit/utf8.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace vaxo {

std::string UserPwdGenerator::pwdGenerator(std::string_view userPwdRaw) {
  std::string text(detail::SecretSnapshot::current().sha512Salt());
  text.append(userPwdRaw);
  const auto digest = Sha512Pure::digest(detail::bytesOf(text));
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * digest.size());
  for (const std::uint8_t b : digest) {
    // High nibble first, so byte 0x3a becomes "3a".
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 0x0f]);
  }
  return out;
}

} // namespace vaxo
