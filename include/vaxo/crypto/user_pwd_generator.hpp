#pragma once

#include <string>
#include <string_view>

namespace vaxo {

// The user-password hash the gateway and the server expect. It is a fast salted hash agreed with
// that peer, not a password-storage scheme, and is kept exactly as the peer computes it.
struct UserPwdGenerator {
  UserPwdGenerator() = delete;

  // 128 lower-case hex characters: SHA-512 of the SHA512_SALT setting followed by the UTF-8
  // password. Raises std::logic_error when the salt was never supplied.
  static std::string pwdGenerator(std::string_view userPwdRaw);
};

} // namespace vaxo
