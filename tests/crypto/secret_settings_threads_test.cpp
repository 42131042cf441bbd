#include <vaxo/crypto/l2_data_cryptor.hpp>
#include <vaxo/crypto/secret_settings.hpp>

#include "crypto/secret_access.hpp"
#include "support/test_secrets.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vaxo {
namespace {

using detail::SecretSnapshot;

TEST(SecretSettingsThreads, ReadersNeverSeeATornValueWhileAnotherThreadReplacesIt) {
  SecretSettings a = test::testSecrets();
  SecretSettings b = test::testSecrets();
  b.L1_KEY_FIX_PART = "ZZZZZ";
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        const std::string v(SecretSnapshot::current().l1KeyFixPart());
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
TEST(SecretSettingsThreads, EveryEnvelopeUsesOneWholeSetWhileTheSetIsReplaced) {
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
