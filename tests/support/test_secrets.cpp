#include "support/test_secrets.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vaxo::test {

SecretSettings testSecrets() {
  SecretSettings s;
  s.L1_KEY_FIX_PART = std::string(kL1KeyFixPart);
  s.AES128_TCP_KEY = std::string(kAes128TcpKey);
  s.AES128_HTTP_KEY = std::string(kAes128HttpKey);
  s.AES128_IV_FIX_PART = std::string(kAes128IvFixPart);
  s.SHA512_SALT = std::string(kSha512Salt);
  return s;
}

ScopedSecrets::ScopedSecrets(const SecretSettings &settings) { configureSecrets(settings); }

ScopedSecrets::~ScopedSecrets() { configureSecrets(testSecrets()); }

namespace {

class TestSecretsEnvironment : public ::testing::Environment {
public:
  void SetUp() override { configureSecrets(testSecrets()); }
};

// Registered at static initialisation, so every test binary that links this file runs with the
// secrets installed and no test has to remember to do it.
[[maybe_unused]] ::testing::Environment *const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TestSecretsEnvironment);

} // namespace
} // namespace vaxo::test
