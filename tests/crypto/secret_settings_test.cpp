#include <vaxo/crypto/secret_settings.hpp>

#include <vaxo/crypto/l2_data_cryptor.hpp>

#include "crypto/secret_access.hpp"
#include "support/test_secrets.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vaxo {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::ThrowsMessage;

using detail::SecretSnapshot;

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
    partial.*a.member = "";
    const test::ScopedSecrets scope(partial);
    EXPECT_THAT([&] { a.read(); }, ThrowsMessage<std::logic_error>(HasSubstr(a.name)));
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
    const auto field = std::find_if(std::begin(kAccessors), std::end(kAccessors),
                                    [&](const Accessor &a) { return a.member == c.member; });
    EXPECT_THAT([&] { configureSecrets(bad); },
                ThrowsMessage<std::invalid_argument>(
                    AllOf(HasSubstr(field->name), Not(HasSubstr(c.value)))));
    EXPECT_EQ(kL1KeyFixPart.read(), test::kL1KeyFixPart);
    EXPECT_EQ(kSha512Salt.read(), test::kSha512Salt);
  }
}

TEST(SecretSettings, AcceptsTheWholePrintableRangeAndReplacesTheWholeSet) {
  SecretSettings edge;
  edge.L1_KEY_FIX_PART = " ~!}a";
  edge.AES128_TCP_KEY = std::string(16, '~');
  const test::ScopedSecrets scope(edge);
  EXPECT_EQ(kL1KeyFixPart.read(), " ~!}a");
  EXPECT_EQ(kAes128TcpKey.read(), std::string(16, '~'));
  // A later call replaces the whole set: fields left empty are no longer supplied.
  EXPECT_THROW(kSha512Salt.read(), std::logic_error);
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
        const std::string v = kL1KeyFixPart.read();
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

// An operation reads every secret it needs from one installed set. With the whole set replaced
// in a loop, each envelope built or opened on the other threads is exactly what one of the two
// sets gives, never the key of one with the vector part of the other.
TEST(SecretSettings, EveryEnvelopeUsesOneWholeSetWhileTheSetIsReplaced) {
  const SecretSettings a = test::testSecrets();
  SecretSettings b;
  b.L1_KEY_FIX_PART = "b1B1b";
  b.AES128_TCP_KEY = "other-tcp-key-16";
  b.AES128_HTTP_KEY = "other-http-key16";
  b.AES128_IV_FIX_PART = "otherIV8";
  b.SHA512_SALT = "other-salt12";
  const std::string command = R"({"sn":"GW-12345","seq":4242,"cmd":"get"})";
  // Longer than one block, so a wrong vector with the right key opens to different text.
  const std::string source = "a text that fills more than one block of the cipher";
  constexpr std::int64_t kEpoch = 1700000000;
  const std::string timestamp = "MTcwMDAwMDAwMA==";

  struct Outcome {
    std::optional<std::string> tcp;
    std::string http;
    std::optional<std::string> openedTcp;
    std::optional<std::string> openedHttp;
  };
  // What one round gives under one whole set; the envelopes opened are those set `a` built.
  std::string tcpOfA;
  std::string httpMessageOfA;
  const auto round = [&] {
    Outcome o;
    o.tcp = L2DataCryptor::encodeTcp(command);
    o.http = L2DataCryptor::encodeHttp(source, kEpoch);
    o.openedTcp = L2DataCryptor::decodeTcp(tcpOfA);
    o.openedHttp = L2DataCryptor::decodeHttp(httpMessageOfA);
    return o;
  };
  Outcome underA;
  Outcome underB;
  ::testing::internal::CaptureStdout();
  {
    const test::ScopedSecrets scope(a);
    tcpOfA = L2DataCryptor::encodeTcp(command).value();
    httpMessageOfA = R"({"l2Data":")" + L2DataCryptor::encodeHttp(source, kEpoch) +
                     R"(","timestamp":")" + timestamp + R"("})";
    underA = round();
  }
  {
    const test::ScopedSecrets scope(b);
    underB = round();
  }
  ASSERT_EQ(underA.openedTcp, command);
  ASSERT_EQ(underA.openedHttp, source);
  ASSERT_NE(underB.tcp, underA.tcp);
  ASSERT_NE(underB.http, underA.http);

  std::atomic<bool> stop{false};
  std::atomic<int> mixed{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&] {
      for (int i = 0; i < 300; ++i) {
        // The set may change between two operations of a round, so each is checked alone.
        const Outcome o = round();
        const bool whole = (o.tcp == underA.tcp || o.tcp == underB.tcp) &&
                           (o.http == underA.http || o.http == underB.http) &&
                           (o.openedTcp == underA.openedTcp || o.openedTcp == underB.openedTcp) &&
                           (o.openedHttp == underA.openedHttp || o.openedHttp == underB.openedHttp);
        if (!whole) {
          ++mixed;
        }
      }
    });
  }
  std::thread replacer([&] {
    for (int i = 0; !stop.load(); ++i) {
      configureSecrets(i % 2 == 0 ? b : a);
    }
  });
  for (auto &w : workers) {
    w.join();
  }
  stop = true;
  replacer.join();
  configureSecrets(test::testSecrets());
  static_cast<void>(::testing::internal::GetCapturedStdout());
  EXPECT_EQ(mixed.load(), 0);
}

} // namespace
} // namespace vaxo
