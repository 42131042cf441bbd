/*
 * Checks how a set of secrets is installed, validated and read back. A SecretSettings value goes
 * in through configureSecrets or a scoped object, and SecretSnapshot::current gives the installed
 * values. The accessor table ties the two ends together field by field, so a test can loop over
 * it. Tests that install another set do so within a scope, because others expect the starting test
 * values.
 */
#include <vaxo/crypto/secret_settings.hpp>

#include "crypto/secret_access.hpp"
#include "support/test_secrets.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vaxo {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::ThrowsMessage;

using detail::SecretSnapshot;

// Pairs the field to write in the settings with the getter that reads it from the snapshot.
// Reading copies the view into a string, so the result does not depend on how long the snapshot
// lives.
struct Accessor {
  const char *name;
  std::string SecretSettings::*member;
  std::string_view (SecretSnapshot::*field)() const;

  // The field as the installed set holds it now.
  std::string read() const { return std::string((SecretSnapshot::current().*field)()); }
};

const Accessor kAccessors[] = {
    {"L1_KEY_FIX_PART", &SecretSettings::L1_KEY_FIX_PART, &SecretSnapshot::l1KeyFixPart},
    {"AES128_TCP_KEY", &SecretSettings::AES128_TCP_KEY, &SecretSnapshot::aes128TcpKey},
    {"AES128_HTTP_KEY", &SecretSettings::AES128_HTTP_KEY, &SecretSnapshot::aes128HttpKey},
    {"AES128_IV_FIX_PART", &SecretSettings::AES128_IV_FIX_PART, &SecretSnapshot::aes128IvFixPart},
    {"SHA512_SALT", &SecretSettings::SHA512_SALT, &SecretSnapshot::sha512Salt},
};
// These three go by position, so reordering the table above means changing the indexes.
const Accessor &kL1KeyFixPart = kAccessors[0];
const Accessor &kAes128TcpKey = kAccessors[1];
const Accessor &kSha512Salt = kAccessors[4];

TEST(SecretSettings, EnvironmentInstalledTheTestValues) {
  const SecretSettings expected = test::testSecrets();
  for (const auto &a : kAccessors) {
    SCOPED_TRACE(a.name);
    EXPECT_EQ(a.read(), expected.*a.member);
  }
}

TEST(SecretSettings, MissingSecretRaisesLogicErrorNamingIt) {
  for (const auto &a : kAccessors) {
    SCOPED_TRACE(a.name);
    // Everything supplied except this one field.
    SecretSettings partial = test::testSecrets();
    // An empty field counts as not supplied: installing the set succeeds and the error comes only
    // when that field is read.
    partial.*a.member = "";
    const test::ScopedSecrets scope(partial);
    EXPECT_THAT([&] { a.read(); }, ThrowsMessage<std::logic_error>(HasSubstr(a.name)));
    // One missing secret must not block the others, which still return their own values.
    for (const auto &other : kAccessors) {
      if (other.member != a.member) {
        EXPECT_EQ(other.read(), partial.*other.member);
      }
    }
  }
}

TEST(SecretSettings, RejectsBadFieldWithoutShowingItsValueAndKeepsThePreviousSet) {
  struct Case {
    const char *what;
    std::string SecretSettings::*member;
    std::string value;
  };
  // Apart from the length cases, each value has the right length and fails only for its
  // characters: the tab sits in a 16-byte key, and é takes two bytes to fill the 8-byte vector
  // part. The explicit 12 keeps the bytes after the NUL, where a plain literal would stop at
  // eight.
  const Case cases[] = {
      {"too short", &SecretSettings::L1_KEY_FIX_PART, "abcd"},
      {"too long", &SecretSettings::L1_KEY_FIX_PART, "abcdef"},
      {"control character", &SecretSettings::AES128_TCP_KEY, std::string("0123456789abcd\tZ")},
      {"DEL", &SecretSettings::AES128_HTTP_KEY, std::string("0123456789abcde\x7F")},
      {"non-ASCII", &SecretSettings::AES128_IV_FIX_PART, "ivpart\xC3\xA9"},
      {"NUL inside", &SecretSettings::SHA512_SALT, std::string("saltsalt\0abc", 12)},
      {"wrong length salt", &SecretSettings::SHA512_SALT, "short-salt"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    SecretSettings bad = test::testSecrets();
    bad.*c.member = c.value;
    // Finds the name the message must contain; each case's member is in the table, so the search
    // cannot come back empty-handed.
    const auto field = std::find_if(std::begin(kAccessors), std::end(kAccessors),
                                    [&](const Accessor &a) { return a.member == c.member; });
    EXPECT_THAT([&] { configureSecrets(bad); },
                ThrowsMessage<std::invalid_argument>(
                    AllOf(HasSubstr(field->name), Not(HasSubstr(c.value)))));
    // The bad set differs in one field only, so these reads show that the refused call left the
    // earlier values readable.
    EXPECT_EQ(kL1KeyFixPart.read(), test::kL1KeyFixPart);
    EXPECT_EQ(kSha512Salt.read(), test::kSha512Salt);
  }
}

TEST(SecretSettings, AcceptsTheWholePrintableRangeAndReplacesTheWholeSet) {
  SecretSettings edge;
  // Space and tilde are the first and last printable ASCII characters.
  edge.L1_KEY_FIX_PART = " ~!}a";
  edge.AES128_TCP_KEY = std::string(16, '~');
  const test::ScopedSecrets scope(edge);
  EXPECT_EQ(kL1KeyFixPart.read(), " ~!}a");
  EXPECT_EQ(kAes128TcpKey.read(), std::string(16, '~'));
  // A later call replaces the whole set: fields left empty are no longer supplied.
  EXPECT_THROW(kSha512Salt.read(), std::logic_error);
}

} // namespace
} // namespace vaxo
