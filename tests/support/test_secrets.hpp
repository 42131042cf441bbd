#pragma once

// The secrets every test runs under. A GoogleTest environment (test_secrets.cpp) installs them
// once before the first test; they are test values only and match no real gateway.

#include <vaxo/crypto/secret_settings.hpp>

#include <string_view>

namespace vaxo::test {

inline constexpr std::string_view kL1KeyFixPart = "Qz7#k";
inline constexpr std::string_view kAes128TcpKey = "tcpKey-012345678";
inline constexpr std::string_view kAes128HttpKey = "httpKey+ABCDEFGH";
inline constexpr std::string_view kAes128IvFixPart = "iv-Part8";
inline constexpr std::string_view kSha512Salt = "salt~12chars";
static_assert(kL1KeyFixPart.size() == 5 && kAes128TcpKey.size() == 16 &&
              kAes128HttpKey.size() == 16 && kAes128IvFixPart.size() == 8 &&
              kSha512Salt.size() == 12);

// The full set above as settings.
SecretSettings testSecrets();

// Installs other settings for one scope (for example none, to see a missing secret refused) and
// puts the test secrets back when the scope ends.
class ScopedSecrets {
public:
  explicit ScopedSecrets(const SecretSettings &settings);
  ~ScopedSecrets();
  ScopedSecrets(const ScopedSecrets &) = delete;
  ScopedSecrets &operator=(const ScopedSecrets &) = delete;
};

} // namespace vaxo::test
