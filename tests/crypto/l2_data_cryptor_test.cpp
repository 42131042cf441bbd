/*
 * Tests the L2 envelope on its two channels. encodeTcp puts a whole JSON command into l2Data
 * beside its seq, while encodeHttp returns bare Base64 ciphertext seeded with a time in seconds.
 * Each decoder rebuilds the initialization vector from the seq or timestamp in the message, so
 * that number has to travel with the data. Missing keys give no value silently, bad input gives no
 * value and one printed line, and missing secrets raise std::logic_error.
 */
#include <vaxo/crypto/l2_data_cryptor.hpp>

#include <vaxo/crypto/base64.hpp>

#include "support/test_secrets.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vaxo {
namespace {

// Computed independently (OpenSSL's command-line AES-128-CBC and Python's Base64) under the test
// secrets of support/test_secrets.hpp.
struct TcpReference {
  const char *command;
  const char *envelope;
};
// Only seq, protocolVersion and cmdType stand in clear; unlike in L1, sn appears only inside the
// encrypted command. Eight characters of seq go into the vector: shorter ones are filled with
// zeros on the right, and of 987654321012 the part 54321012 remains.
const TcpReference tcpReferences[] = {
    // A five-digit seq is filled to "12345000".
    {R"({"sn":"ABC123","seq":12345,"factoryID":123456,"cmd":"get"})",
     R"({"seq":12345,"protocolVersion":3,"cmdType":3,"l2Data":"5HMqMkII8kXCqECi+x3xiMssj0fzVxCEo3Ri9SFrZo+UQ3S8RW179VrehTCM/mDlofiwXpV+7Z1a9DghDeDebg=="})"},
    // "-7000000"; the login command travels as cmdType 7, and its spacing is kept inside.
    {R"({ "sn" : "ABC123", "seq" : -7, "cmd" : "login" })",
     R"({"seq":-7,"protocolVersion":3,"cmdType":7,"l2Data":"HVNqrhAC6jGXtRqmmFf6P8XY9dvZWCecTVkJ59k5mbJIDxet8eto0cl+CYmb+82UPHR2HjcK8IwmXMqGgbpbGw=="})"},
    // A twelve-digit seq keeps its last eight digits; an answer name is cmdType 3.
    {R"({"seq":987654321012,"cmd":"getAck","sn":"Z"})",
     R"({"seq":987654321012,"protocolVersion":3,"cmdType":3,"l2Data":"YH7VPaZwiOk45aE/QDPZqLNObGbqrq5IWxanHpYakd8MoDpnlBO7gyn6sOv1oudA"})"},
};

struct HttpReference {
  const char *source;
  std::int64_t epochSeconds;
  // Base64 of the decimal digits of epochSeconds, the form in which decodeHttp reads the time.
  const char *timestamp;
  const char *cipher;
};
// The first and third rows encrypt the same text at times ending in 0000 and 2345, so their
// ciphertexts differ. The empty text still has one 16-byte block, which is 24 characters of
// Base64.
const HttpReference httpReferences[] = {
    {"hello, 世界", 1700000000, "MTcwMDAwMDAwMA==", "hKcrtFcuA8f2FS34H45tIA=="},
    {"", 1700000000, "MTcwMDAwMDAwMA==", "N/ppswRfYnR6uIkXAX0vNw=="},
    {"hello, 世界", 1700012345, "MTcwMDAxMjM0NQ==", "Er7f9LG83ytDi/DO6D266Q=="},
};

// Both values are pasted in without escaping, so they must not contain quotes or backslashes.
std::string httpMessage(std::string_view cipher, std::string_view timestamp) {
  return std::string(R"({"l2Data":")") + std::string(cipher) + R"(","timestamp":")" +
         std::string(timestamp) + R"("})";
}

// What one call prints on stdout.
std::string printedBy(const std::function<void()> &call) {
  ::testing::internal::CaptureStdout();
  // An exception here would skip the line that ends the capture, so this helper suits calls that
  // report failure through their result.
  call();
  return ::testing::internal::GetCapturedStdout();
}

TEST(L2DataCryptor, TcpReferenceEnvelopes) {
  for (const auto &r : tcpReferences) {
    SCOPED_TRACE(r.command);
    // The returned optional is compared directly with the text, so an empty one fails as well.
    EXPECT_EQ(L2DataCryptor::encodeTcp(r.command), r.envelope);
    EXPECT_EQ(L2DataCryptor::decodeTcp(r.envelope), r.command);
  }
}

TEST(L2DataCryptor, HttpReferenceCiphertexts) {
  for (const auto &r : httpReferences) {
    SCOPED_TRACE(r.epochSeconds);
    EXPECT_EQ(Base64::encode(std::to_string(r.epochSeconds)), r.timestamp);
    EXPECT_EQ(L2DataCryptor::encodeHttp(r.source, r.epochSeconds), r.cipher);
    EXPECT_EQ(L2DataCryptor::decodeHttp(httpMessage(r.cipher, r.timestamp)), r.source);
  }
  // The empty text is one block of padding.
  EXPECT_EQ(L2DataCryptor::encodeHttp("", 1700000000).size(), 24u);
  // Of a ten-digit time only the last four digits reach the vector.
  EXPECT_EQ(L2DataCryptor::encodeHttp("same", 1700000000),
            L2DataCryptor::encodeHttp("same", 1899990000));
  // One second later the last four digits change from 0000 to 0001, and with them the vector and
  // the ciphertext.
  EXPECT_NE(L2DataCryptor::encodeHttp("same", 1700000000),
            L2DataCryptor::encodeHttp("same", 1700000001));
}

TEST(L2DataCryptor, RoundTrips) {
  // These cover text beyond ASCII, spaces around the object, a seq above 32 signed bits, and a seq
  // given as a string that holds the int64 minimum.
  const std::string commands[] = {
      R"({"sn":"X","seq":0,"cmd":"set","text":"grüße\n"})",
      R"(  {"cmd":"addTimer","seq":4294967295,"sn":"Y"}  )",
      R"({"seq":"-9223372036854775808","cmd":"get"})",
  };
  for (const auto &command : commands) {
    SCOPED_TRACE(command);
    const auto envelope = L2DataCryptor::encodeTcp(command);
    ASSERT_TRUE(envelope);
    EXPECT_EQ(L2DataCryptor::decodeTcp(*envelope), command);
  }
  // The lengths run from nothing but padding to many blocks.
  const std::string texts[] = {"", "x", std::string(1000, 'q'), "{\"json\":true}"};
  for (const auto &text : texts) {
    SCOPED_TRACE(text.size());
    const auto cipher = L2DataCryptor::encodeHttp(text, 1234567890);
    EXPECT_EQ(L2DataCryptor::decodeHttp(httpMessage(cipher, Base64::encode("1234567890"))), text);
  }
}

// Bytes that are not UTF-8 come out as U+FFFD instead of failing.
TEST(L2DataCryptor, OpenedBytesBecomeText) {
  // The literal is split because b is a hex digit and would be taken into the \xff escape.
  const auto cipher = L2DataCryptor::encodeHttp("a\xff"
                                                "b",
                                                1);
  EXPECT_EQ(L2DataCryptor::decodeHttp(httpMessage(cipher, Base64::encode("1"))), "a\uFFFDb");
}

// The clock overload seeds with the time of the call.
TEST(L2DataCryptor, EncodeHttpUsesTheClock) {
  const auto seconds = [] {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  };
  // The second may tick over while the call runs, so the time is taken on both sides and a match
  // with either one passes.
  const auto before = seconds();
  const auto cipher = L2DataCryptor::encodeHttp("now");
  const auto after = seconds();
  EXPECT_TRUE(cipher == L2DataCryptor::encodeHttp("now", before) ||
              cipher == L2DataCryptor::encodeHttp("now", after));
}

TEST(L2DataCryptor, DecodeTcpReadsOnlySeqAndL2Data) {
  const auto envelope = L2DataCryptor::encodeTcp(tcpReferences[0].command);
  ASSERT_TRUE(envelope);
  const auto l2Data = envelope->substr(envelope->find("\"l2Data\""));
  // The tail of the envelope loses its closing brace so that seq can follow l2Data. The cmdType is
  // text and the protocolVersion is 2 here, and neither stops the command from being opened.
  const std::string reordered = R"({"extra":[1,2],"cmdType":"anything","protocolVersion":2,)" +
                                l2Data.substr(0, l2Data.size() - 1) + R"(,"seq":12345})";
  EXPECT_EQ(L2DataCryptor::decodeTcp(reordered), tcpReferences[0].command);
}

TEST(L2DataCryptor, MissingKeysAndUnknownCommandsGiveNoValueSilently) {
  // A key that is absent or a command name that is unknown is an ordinary outcome, so nothing may
  // be printed, in contrast to the failures in the next test.
  const struct {
    const char *what;
    std::function<std::optional<std::string>()> call;
  } cases[] = {
      {"encodeTcp without seq", [] { return L2DataCryptor::encodeTcp(R"({"cmd":"get"})"); }},
      {"encodeTcp without cmd", [] { return L2DataCryptor::encodeTcp(R"({"seq":1})"); }},
      {"encodeTcp unknown cmd",
       [] { return L2DataCryptor::encodeTcp(R"({"seq":1,"cmd":"noSuchCommand"})"); }},
      {"decodeTcp without seq", [] { return L2DataCryptor::decodeTcp(R"({"l2Data":"AAAA"})"); }},
      {"decodeTcp without l2Data", [] { return L2DataCryptor::decodeTcp(R"({"seq":1})"); }},
      {"decodeHttp without l2Data",
       [] { return L2DataCryptor::decodeHttp(R"({"timestamp":"MTIz"})"); }},
      {"decodeHttp without timestamp",
       [] { return L2DataCryptor::decodeHttp(R"({"l2Data":"N/ppswRfYnR6uIkXAX0vNw=="})"); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Starts with a value, so that the check for nullopt cannot pass unless the call really
    // assigned its result.
    std::optional<std::string> result = "unset";
    EXPECT_EQ(printedBy([&] { result = c.call(); }), "");
    EXPECT_EQ(result, std::nullopt);
  }
}

TEST(L2DataCryptor, FailuresGiveNoValueAndOneLine) {
  // A real ciphertext serves several rows, and its known plain text lets the loop check that none
  // of it is printed.
  const std::string httpCipher = L2DataCryptor::encodeHttp("secret plain text", 1700000000);
  // Ciphertext made for the HTTP channel inside a well-formed TCP envelope: the JSON and the
  // Base64 are fine, so the failure comes only when it is opened with the TCP key.
  const std::string tcpWithHttpCipher = R"({"seq":1700000000,"l2Data":")" + httpCipher + R"("})";
  const struct {
    const char *what;
    std::function<std::optional<std::string>()> call;
    // What the printed line has to begin with. Rows with just "std::" leave the exact exception
    // type open.
    std::string_view type;
  } cases[] = {
      {"not JSON", [] { return L2DataCryptor::encodeTcp("{\"seq\":1,"); },
       "boost::system::system_error"},
      {"a JSON array", [] { return L2DataCryptor::encodeTcp(R"([{"seq":1,"cmd":"get"}])"); },
       "std::invalid_argument"},
      {"a framed command",
       [] { return L2DataCryptor::encodeTcp(R"($$${"seq":1,"cmd":"get"}###)"); },
       "boost::system::system_error"},
      {"seq not a number", [] { return L2DataCryptor::encodeTcp(R"({"seq":"x1","cmd":"get"})"); },
       "std::invalid_argument"},
      {"seq beyond 64 bits",
       [] { return L2DataCryptor::encodeTcp(R"({"seq":9223372036854775808,"cmd":"get"})"); },
       "std::out_of_range"},
      {"cmd a number", [] { return L2DataCryptor::encodeTcp(R"({"seq":1,"cmd":7})"); },
       "std::invalid_argument"},
      {"cmd null", [] { return L2DataCryptor::encodeTcp(R"({"seq":1,"cmd":null})"); },
       "std::invalid_argument"},
      {"empty l2Data", [] { return L2DataCryptor::decodeTcp(R"({"seq":1,"l2Data":""})"); },
       "std::"},
      {"l2Data not Base64", [] { return L2DataCryptor::decodeTcp(R"({"seq":1,"l2Data":"@@@@"})"); },
       "std::invalid_argument"},
      {"l2Data not whole blocks",
       [] { return L2DataCryptor::decodeTcp(R"({"seq":1,"l2Data":"AAAAAAAA"})"); },
       "std::runtime_error"},
      {"the other channel's key", [&] { return L2DataCryptor::decodeTcp(tcpWithHttpCipher); },
       "std::runtime_error"},
      {"timestamp a number",
       [&] {
         return L2DataCryptor::decodeHttp(R"({"l2Data":")" + httpCipher +
                                          R"(","timestamp":1700000000})");
       },
       "std::invalid_argument"},
      {"timestamp not ASCII",
       [&] { return L2DataCryptor::decodeHttp(httpMessage(httpCipher, "MTcwMDAwMDAwMA=é")); },
       "std::invalid_argument"},
      {"empty HTTP l2Data", [] { return L2DataCryptor::decodeHttp(httpMessage("", "MTIz")); },
       "std::"},
      {"HTTP message not an object", [] { return L2DataCryptor::decodeHttp("\"text\""); },
       "std::invalid_argument"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<std::string> result = "unset";
    const std::string printed = printedBy([&] { result = c.call(); });
    EXPECT_EQ(result, std::nullopt);
    // Without this stop an empty output would pass the next check: find gives npos, and size() - 1
    // wraps to that same value.
    ASSERT_FALSE(printed.empty());
    // The first line feed must also be the last character, which makes the output exactly one
    // line.
    EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
    // With position 0, rfind can match only at the start, so this tests for a prefix.
    EXPECT_EQ(printed.rfind(c.type, 0), 0u) << printed;
    // The line may describe the error, but neither key material nor plain text may appear in it.
    for (const std::string_view secret :
         {test::kAes128TcpKey, test::kAes128HttpKey, test::kAes128IvFixPart}) {
      EXPECT_EQ(printed.find(secret), std::string::npos) << printed;
    }
    EXPECT_EQ(printed.find("secret plain text"), std::string::npos) << printed;
  }
}

TEST(L2DataCryptor, MissingSettingsAreRefusedBeforeTheInput) {
  // The braces matter: with SecretSettings() this line would declare a function and leave the
  // settings as they were.
  const test::ScopedSecrets none(SecretSettings{});
  EXPECT_THROW(L2DataCryptor::encodeTcp(tcpReferences[0].command), std::logic_error);
  // With the secrets in place this input gives no value and a printed line. The exception shows
  // that the settings are checked before anything is parsed.
  EXPECT_THROW(L2DataCryptor::encodeTcp("not json"), std::logic_error);
  EXPECT_THROW(L2DataCryptor::decodeTcp(tcpReferences[0].envelope), std::logic_error);
  EXPECT_THROW(L2DataCryptor::encodeHttp("x", 1), std::logic_error);
  EXPECT_THROW(L2DataCryptor::encodeHttp("x"), std::logic_error);
  // The message has no timestamp, which would otherwise give no value silently.
  EXPECT_THROW(L2DataCryptor::decodeHttp(R"({"l2Data":"x"})"), std::logic_error);
}

TEST(L2DataCryptor, L2CmdRecord) {
  // The fields are given in declaration order: seq, protocolVersion, cmdType, l2Data. There is no
  // serial, unlike in L1Cmd.
  const L2DataCryptor::L2Cmd a{-5, 3, 7, "QUJD"};
  EXPECT_EQ(toString(a), "L2Cmd(seq=-5, protocolVersion=3, cmdType=7, l2Data=QUJD)");
  // The keys come out in the same order as in the reference envelopes, which are compared as exact
  // text.
  EXPECT_EQ(toJsonText(a), R"({"seq":-5,"protocolVersion":3,"cmdType":7,"l2Data":"QUJD"})");
  L2DataCryptor::L2Cmd b = a;
  EXPECT_EQ(a, b);
  EXPECT_EQ(std::hash<L2DataCryptor::L2Cmd>{}(a), std::hash<L2DataCryptor::L2Cmd>{}(b));
  b.cmdType = 3;
  EXPECT_NE(a, b);
}

} // namespace
} // namespace vaxo
