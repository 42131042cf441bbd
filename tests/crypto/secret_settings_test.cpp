#include <vaxo/crypto/secret_settings.hpp>

#include "crypto/secret_access.hpp"
#include "support/test_secrets.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vaxo {
namespace {

struct Accessor {
  const char *name;
  std::string SecretSettings::*member;
  std::string (*read)();
};

const Accessor kAccessors[] = {
    {"L1_KEY_FIX_PART", &SecretSettings::L1_KEY_FIX_PART, &secrets::l1KeyFixPart},
    {"AES128_TCP_KEY", &SecretSettings::AES128_TCP_KEY, &secrets::aes128TcpKey},
    {"AES128_HTTP_KEY", &SecretSettings::AES128_HTTP_KEY, &secrets::aes128HttpKey},
    {"AES128_IV_FIX_PART", &SecretSettings::AES128_IV_FIX_PART, &secrets::aes128IvFixPart},
    {"SHA512_SALT", &SecretSettings::SHA512_SALT, &secrets::sha512Salt},
};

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
    partial.*a.member = "";
    const test::ScopedSecrets scope(partial);
    try {
      a.read();
      ADD_FAILURE() << "no exception";
    } catch (const std::logic_error &e) {
      EXPECT_NE(std::string(e.what()).find(a.name), std::string::npos) << e.what();
    }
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
    try {
      configureSecrets(bad);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument &e) {
      const std::string message = e.what();
      const auto field = std::find_if(std::begin(kAccessors), std::end(kAccessors),
                                      [&](const Accessor &a) { return a.member == c.member; });
      EXPECT_NE(message.find(field->name), std::string::npos) << message;
      EXPECT_EQ(message.find(c.value), std::string::npos) << message;
    }
    EXPECT_EQ(secrets::l1KeyFixPart(), test::kL1KeyFixPart);
    EXPECT_EQ(secrets::sha512Salt(), test::kSha512Salt);
  }
}

TEST(SecretSettings, AcceptsTheWholePrintableRangeAndReplacesTheWholeSet) {
  SecretSettings edge;
  edge.L1_KEY_FIX_PART = " ~!}a";
  edge.AES128_TCP_KEY = std::string(16, '~');
  const test::ScopedSecrets scope(edge);
  EXPECT_EQ(secrets::l1KeyFixPart(), " ~!}a");
  EXPECT_EQ(secrets::aes128TcpKey(), std::string(16, '~'));
  // A later call replaces the whole set: fields left empty are no longer supplied.
  EXPECT_THROW(secrets::sha512Salt(), std::logic_error);
}

TEST(SecretSettings, ReadersNeverSeeATornValueWhileAnotherThreadReplacesIt) {
  SecretSettings a = test::testSecrets();
  SecretSettings b = test::testSecrets();
  b.L1_KEY_FIX_PART = "ZZZZZ";
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        const std::string v = secrets::l1KeyFixPart();
        if (v != a.L1_KEY_FIX_PART && v != b.L1_KEY_FIX_PART) {
          ++torn;
        }
      }
    });
  }
  for (int i = 0; i < 2000; ++i) {
    configureSecrets(i % 2 == 0 ? b : a);
  }
  stop = true;
  for (auto &r : readers) {
    r.join();
  }
  configureSecrets(test::testSecrets());
  EXPECT_EQ(torn.load(), 0);
}

} // namespace
} // namespace vaxo
