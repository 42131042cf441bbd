#include <vaxo/crypto/user_pwd_generator.hpp>

#include "support/test_secrets.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vaxo {
namespace {

// SHA-512 of the test salt and the password, computed independently with Python's hashlib.
TEST(UserPwdGenerator, ReferenceHashes) {
  const struct {
    const char *password;
    const char *hash;
  } cases[] = {
      // The empty password hashes the salt alone; the first byte (0x94) keeps its two digits.
      {"", "94a25a4581294a5e644352e42cfcc36f4e112b06c7d3ca29c4c7342841db3814"
           "8745919251699fdeb8aea760fce311ccb9851b27a9d212456a38d0d588bf4ffb"},
      {"hunter2", "e48fe3cec17643689ad113e548d456854cbcf7ae3c49355baa9a053da4212b53"
                  "51cd12cf5d5c09e5ba47e0e9e287859254ba0afcf3ae81d30293402e74061665"},
      {"pässwörd", "fdb73cd8c3b997f0e312ad755ae3df4b15ff0dcffb12a1be53fc8c730a3b6622"
                   "d1f979a61a75f8f3dd38bfe9022a7ce4379682debbfe53a89b18308a3501ccb7"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.password);
    EXPECT_EQ(UserPwdGenerator::pwdGenerator(c.password), c.hash);
  }
}

// The same word in two Unicode normal forms is two different byte strings, so two hashes.
TEST(UserPwdGenerator, HashesTheUtf8BytesAsGiven) {
  const std::string composed = "caf\xc3\xa9";    // e with acute as one code point
  const std::string decomposed = "cafe\xcc\x81"; // e followed by the combining accent
  const auto a = UserPwdGenerator::pwdGenerator(composed);
  EXPECT_NE(a, UserPwdGenerator::pwdGenerator(decomposed));
  EXPECT_EQ(a.size(), 128u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(UserPwdGenerator, MissingSaltIsRefused) {
  const test::ScopedSecrets none(SecretSettings{});
  EXPECT_THROW(UserPwdGenerator::pwdGenerator("x"), std::logic_error);
}

} // namespace
} // namespace vaxo
