/*
 * Tests the L1 envelope: encode turns a JSON command into an envelope with sn, seq and the
 * enciphered command in l1Data, and decode gives the command text back. The RC4 key mixes a fixed
 * secret piece with characters of sn and seq, which is why both stand in clear beside the data.
 * The tests check the key rules first, then which inputs give no value and which raise, then
 * random commands and damaged data. A missing fixed piece must raise before the input is even
 * parsed.
 */
#include <vaxo/crypto/l1_data_cryptor.hpp>

#include <vaxo/crypto/base64.hpp>
#include <vaxo/crypto/cmd_type.hpp>
#include <vaxo/crypto/rc4_encoder.hpp>
#include <vaxo/protocol/cmd.hpp>

#include "crypto/base64_internal.hpp"
#include "crypto/l1_key.hpp"
#include "kit/utf8.hpp"
#include "support/test_secrets.hpp"

#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/system/system_error.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vaxo {
namespace {

using L1Cmd = L1DataCryptor::L1Cmd;

// Envelopes computed outside the library from the key rules, with OpenSSL's RC4 and the
// coreutils base64, under the test fixed piece "Qz7#k".
struct Reference {
  // Label that SCOPED_TRACE shows when a row fails.
  const char *what;
  // The exact command text; decode has to return it byte for byte.
  const char *command;
  const char *envelope;
};

// The rows follow the branches of the key rules: serials longer and shorter than five characters,
// and sequences that are short, too long or negative. They also show cmdType 7 for login against 3
// for the other commands here, and a command with text beyond ASCII.
const Reference kReferences[] = {
    {"serial of six or more",
     R"({"sn":"ABCDEF123456","seq":123456,"factoryID":123456,"cmd":"get"})",
     R"({"sn":"ABCDEF123456","seq":123456,"protocolVersion":2,"cmdType":3,"l1Data":"VI6+ncjerarYzC3QzKE4k7bE/midAREiBQJBPOdngknIN2g7N2X6SAaTm6RPXEJmwHVozSa8CUAk7Wabx5eTaC4="})"},
    {"short serial", R"({"sn":"AB","seq":42,"factoryID":123456,"cmd":"set","idx":1})",
     R"({"sn":"AB","seq":42,"protocolVersion":2,"cmdType":3,"l1Data":"gEZQplEFNRKoI0QO8WZ8aLlzJiHpePzjlOJB0T3TRsIesscTsOLpVQepoCY6meCV+ECf4QTGCYSmmzs="})"},
    {"login", R"({"sn":"GW0001","seq":7,"factoryID":123456,"cmd":"login","user":"u"})",
     R"({"sn":"GW0001","seq":7,"protocolVersion":2,"cmdType":7,"l1Data":"DXQ/TFJbbY/Am1uaerMedJeKnIgwTFqa8d3R3aHzXNXLwAxxKLOil24AZEIrzy2Yp298qxHb5bAsVkc3cRjyclNHJQ=="})"},
    {"text beyond ASCII", R"({"sn":"HUB-98765","seq":555,"cmd":"set","name":"客厅灯 é✓"})",
     R"({"sn":"HUB-98765","seq":555,"protocolVersion":2,"cmdType":3,"l1Data":"mQgI+Ydr61sy8Mj6DPtwXb+tKelfQvuvOdac5WyYoZrGocOmmi2n19oF1RNAka8ocqtJ9a1mqMHyAlHtrqhoapU="})"},
    {"seq of 7 digits", R"({"sn":"SN7DIGITS","seq":1234567,"cmd":"getStatus"})",
     R"({"sn":"SN7DIGITS","seq":1234567,"protocolVersion":2,"cmdType":3,"l1Data":"2ajzAtMPXUWinWRyibwwDt31QWYaQKhAehUHlQa0nwnJfF4adoGL3X9isezJqzNEyh0="})"},
    {"seq of 8 digits", R"({"sn":"SN8DIGITS","seq":10000123,"cmd":"getStatus"})",
     R"({"sn":"SN8DIGITS","seq":10000123,"protocolVersion":2,"cmdType":3,"l1Data":"lofQtrrUt+0C51kRY6+umUtluJgZXAzs0COVaqvAe5LR1SPdyg4jHs32AyJKya00+Dgn"})"},
    {"negative seq", R"({"sn":"NEG-0001","seq":-5,"cmd":"get"})",
     R"({"sn":"NEG-0001","seq":-5,"protocolVersion":2,"cmdType":3,"l1Data":"5EhOx65raysVlAOWG3xph3lXViB1GTge31PdO0LpFhcQU60jQEE="})"},
    {"long negative seq", R"({"sn":"NEG-0002","seq":-1234567,"cmd":"get"})",
     R"({"sn":"NEG-0002","seq":-1234567,"protocolVersion":2,"cmdType":3,"l1Data":"OWuci+SBqx23JCPZDkj6SIVHIojNOEUg8DMFNYp4RU3XtH6MjIbpq1+CgEI="})"},
};

TEST(L1DataCryptor, MatchesIndependentReferences) {
  for (const auto &r : kReferences) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(L1DataCryptor::encode(r.command), r.envelope);
    EXPECT_EQ(L1DataCryptor::decode(std::string_view(r.envelope)), r.command);
    // The overload for an already parsed object has to agree with the one that takes text.
    EXPECT_EQ(L1DataCryptor::decode(boost::json::parse(r.envelope).as_object()), r.command);
  }
}

TEST(L1DataCryptor, KeyPartsFollowTheSerialAndSequenceRules) {
  struct SerialCase {
    std::string_view sn;
    std::string_view part;
  };
  // The part is the last five characters of the serial, filled with '0' on the left: "AB" gives
  // "000AB" and "GW-0001234" gives "01234". The literal with \xA9 is split because a hex escape
  // would otherwise swallow the digits that follow it.
  const SerialCase serials[] = {
      {"", "00000"},
      {"AB", "000AB"},
      {"ABCDE", "ABCDE"},
      {"ABCDEF", "BCDEF"},
      {"GW-0001234", "01234"},
      {"\xC3\xA9"
       "123456",
       "23456"}, // non-ASCII outside the part does not matter
  };
  for (const auto &c : serials) {
    SCOPED_TRACE(c.sn);
    EXPECT_EQ(detail::l1SerialPart(c.sn), c.part);
  }
  // Here a byte beyond ASCII falls within the last five characters, so it would enter the key, and
  // the serial is refused.
  for (const std::string_view sn : {"ab\xC3\xA9", "1234\xC3\xA9",
                                    "\xC3\xA9"
                                    "1234",
                                    "abc\xFF"}) {
    SCOPED_TRACE(sn);
    EXPECT_THROW(detail::l1SerialPart(sn), std::invalid_argument);
  }

  struct SequenceCase {
    std::int64_t seq;
    std::string_view part;
  };
  // The part always has six characters. Short numbers are filled with '0' on the left, sign
  // included, so -5 gives "0000-5". Longer non-negative ones keep their last six digits, so
  // 1000000 gives the same part as 0. Longer negative ones keep their first six characters
  // instead: -1234567 gives "-12345".
  const SequenceCase sequences[] = {
      {0, "000000"},
      {42, "000042"},
      {999'999, "999999"},
      {1'000'000, "000000"},
      {1'234'567, "234567"},
      {10'000'123, "000123"},
      {999'999'999, "999999"},
      {-5, "0000-5"},
      {-99'999, "-99999"},
      {-1'234'567, "-12345"},
      {std::numeric_limits<std::int64_t>::min(), "-92233"},
      {std::numeric_limits<std::int64_t>::max(), "775807"},
  };
  for (const auto &c : sequences) {
    SCOPED_TRACE(c.seq);
    EXPECT_EQ(detail::l1SequencePart(c.seq), c.part);
  }

  // The three parts are interleaved one character at a time: A, v, 1, then B, w, 2 and so on. The
  // sequence part has one character more than the others, so its 6 closes the 16-character key.
  const auto key = detail::l1Key("ABCDE", "vwxyz", 123456);
  EXPECT_EQ(std::string(key.begin(), key.end()), "Av1Bw2Cx3Dy4Ez56");
}

TEST(L1DataCryptor, EncodeGivesNoValueForAMissingKeyOrAnUnknownCommand) {
  // Keys are looked up in the order sn, seq, cmd. Command names are matched with case, so "Get" is
  // as unknown as "noSuchCommand".
  const char *cases[] = {
      "{}",
      R"({"seq":1,"cmd":"get"})",
      R"({"sn":"SN0001","cmd":"get"})",
      R"({"sn":"SN0001","seq":1})",
      R"({"sn":"SN0001","seq":1,"cmd":"noSuchCommand"})",
      R"({"sn":"SN0001","seq":1,"cmd":"Get"})",
      // The first missing key ends the call: later keys are not examined.
      R"({"seq":"bad","cmd":7})",
      R"({"sn":"SN0001","cmd":[]})",
  };
  for (const char *c : cases) {
    SCOPED_TRACE(c);
    EXPECT_EQ(L1DataCryptor::encode(c), std::nullopt);
  }
}

TEST(L1DataCryptor, EncodeRaisesForMalformedInput) {
  // Text that is not JSON lets the parser's own error through, unlike valid JSON of the wrong
  // shape below.
  EXPECT_THROW(L1DataCryptor::encode("not json"), boost::system::system_error);
  EXPECT_THROW(L1DataCryptor::encode(R"({"sn":"SN0001",)"), boost::system::system_error);
  const char *invalid[] = {
      R"([{"sn":"SN0001","seq":1,"cmd":"get"}])",
      R"("text")",
      R"({"sn":123456,"seq":1,"cmd":"get"})",
      R"({"sn":null,"seq":1,"cmd":"get"})",
      R"({"sn":"SN0001","seq":null,"cmd":"get"})",
      R"({"sn":"SN0001","seq":1.5,"cmd":"get"})",
      R"({"sn":"SN0001","seq":true,"cmd":"get"})",
      R"({"sn":"SN0001","seq":1,"cmd":3})",
      R"({"sn":"SN-\u00e9\u00e9","seq":1,"cmd":"get"})",
  };
  for (const char *c : invalid) {
    SCOPED_TRACE(c);
    EXPECT_THROW(L1DataCryptor::encode(c), std::invalid_argument);
  }
  // One more than the int64 maximum is still a whole number, so the error is about range and not
  // about type.
  EXPECT_THROW(L1DataCryptor::encode(R"({"sn":"SN0001","seq":9223372036854775808,"cmd":"get"})"),
               std::out_of_range);
}

TEST(L1DataCryptor, DecodeRaisesForAMissingOrMistypedEnvelopeKey) {
  // Each check below works on its own copy, so that one defect at a time is tested.
  const auto good = boost::json::parse(kReferences[0].envelope).as_object();
  for (const char *key : {"sn", "seq", "protocolVersion", "cmdType", "l1Data"}) {
    SCOPED_TRACE(key);
    auto missing = good;
    missing.erase(key);
    EXPECT_THROW(L1DataCryptor::decode(missing), std::invalid_argument);
    auto wrong = good;
    // An array is the wrong type for all five keys, numbers and strings alike, so one value serves
    // for the whole loop.
    wrong[key] = boost::json::array{};
    EXPECT_THROW(L1DataCryptor::decode(wrong), std::invalid_argument);
    auto null = good;
    null[key] = nullptr;
    EXPECT_THROW(L1DataCryptor::decode(null), std::invalid_argument);
  }
  auto outOfRange = good;
  // 2 to the power 40 fits the JSON integer but not the field, which gives out_of_range instead of
  // invalid_argument.
  outOfRange["protocolVersion"] = std::int64_t{1} << 40;
  EXPECT_THROW(L1DataCryptor::decode(outOfRange), std::out_of_range);
  auto nonAscii = good;
  // The two letters take up the end of the serial and so reach the key part, which accepts ASCII
  // only.
  nonAscii["sn"] = "GW-\xC3\xA9\xC3\xA9";
  EXPECT_THROW(L1DataCryptor::decode(nonAscii), std::invalid_argument);

  EXPECT_THROW(L1DataCryptor::decode(std::string_view("{")), boost::system::system_error);
  EXPECT_THROW(L1DataCryptor::decode(std::string_view("[1]")), std::invalid_argument);
}

TEST(L1DataCryptor, DecodeIgnoresUnknownKeysAndNeverFailsOnBadDataOrAWrongKey) {
  const auto &ref = kReferences[0];
  auto extra = boost::json::parse(ref.envelope).as_object();
  extra["extra"] = boost::json::array{1, 2};
  extra["protocolVersion"] = 9; // read, never compared
  extra["cmdType"] = -1;
  EXPECT_EQ(L1DataCryptor::decode(extra), ref.command);

  auto wrongKey = boost::json::parse(ref.envelope).as_object();
  // RC4 carries no check value, so a different seq just means a different key stream: decode
  // returns other text instead of failing. The input is fixed, so the replacement character
  // expected below turns up on every run.
  wrongKey["seq"] = 654321;
  const std::string unreadable = L1DataCryptor::decode(wrongKey);
  EXPECT_NE(unreadable, ref.command);
  EXPECT_NE(unreadable.find("\xEF\xBF\xBD"), std::string::npos) << "bytes not UTF-8 give U+FFFD";

  // The Base64 step is the lenient one, so stray characters, misplaced padding and an empty text
  // are all accepted here. What comes out is not checked, only that nothing is raised.
  for (const char *data : {"", "!!!!", "abc", "A===", "%%%%VI6+ncje", "VI6+ncje\nrarY"}) {
    SCOPED_TRACE(data);
    auto damaged = boost::json::parse(ref.envelope).as_object();
    damaged["l1Data"] = data;
    EXPECT_NO_THROW(L1DataCryptor::decode(damaged));
  }
}

TEST(L1DataCryptor, DecodeOfEncodeGivesBackRandomCommands) {
  std::mt19937_64 rng(20240611);
  const auto cmds = values<Cmd>();
  const std::string_view extras[] = {"",         "a",         "\"quoted\" \\ back",
                                     "客厅 ✓ é", "###$$$@@@", "\x01\x1F"};
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    std::string sn;
    // Lengths 0 to 13 cover the empty serial, those that need filling and those that are cut.
    const auto snLength = rng() % 14;
    for (std::size_t i = 0; i < snLength; ++i) {
      // 0x20 plus 0 to 94 stays within printable ASCII, so the key part never refuses the serial.
      sn.push_back(static_cast<char>(0x20 + rng() % 95));
    }
    boost::json::object command;
    command["sn"] = sn;
    // The full 64 bits are used, so negative and very long sequences occur as well.
    command["seq"] = static_cast<std::int64_t>(rng());
    command["factoryID"] = 123456;
    const Cmd cmd = cmds[rng() % cmds.size()];
    command["cmd"] = std::string(raw(cmd));
    command["text"] = std::string(extras[rng() % std::size(extras)]);
    const std::string text = boost::json::serialize(command);

    const auto envelope = L1DataCryptor::encode(text);
    // ASSERT ends the test here, because the optional is dereferenced next.
    ASSERT_TRUE(envelope.has_value()) << text;
    const auto parsed = boost::json::parse(*envelope).as_object();
    EXPECT_EQ(parsed.at("cmdType").as_int64(), raw(getCmdType(cmd)));
    EXPECT_EQ(L1DataCryptor::decode(std::string_view(*envelope)), text);
  }
}

// Opening deciphers where the Base64 was decoded; on any data, damaged or not, and at any size it
// must give what the separate steps give one after the other.
TEST(L1DataCryptor, DecodeIsLenientBase64ThenRc4ThenUtf8Repair) {
  std::mt19937_64 rng(228);
  // Characters outside the alphabet; the escapes put a line feed and a non-ASCII letter inside.
  const std::string_view noise[] = {"!", "=", "\\n", "%%", "==A", "\\u00e9"};
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::string sn;
    for (std::size_t i = rng() % 14; i > 0; --i) {
      sn.push_back(static_cast<char>(0x20 + rng() % 95));
    }
    const auto seq = static_cast<std::int64_t>(rng());
    // Mostly short, now and then past the room a typical envelope is read in.
    std::vector<std::uint8_t> data(rng() % 8 == 0 ? rng() % 5000 : rng() % 200);
    for (auto &b : data) {
      b = static_cast<std::uint8_t>(rng());
    }
    std::string l1Data =
        Base64::encode(std::string_view(reinterpret_cast<const char *>(data.data()), data.size()));
    // Cuts off up to two characters, which removes padding or leaves the last group incomplete.
    // The min keeps the subtraction from wrapping when the text is shorter than the cut.
    if (round % 5 == 0) {
      l1Data.resize(l1Data.size() - std::min<std::size_t>(l1Data.size(), rng() % 3));
    }
    // The empty text is skipped because the modulo below would divide by zero.
    if (round % 3 == 0 && !l1Data.empty()) {
      l1Data.insert(rng() % l1Data.size(), noise[rng() % std::size(noise)]);
    }
    // l1Data goes in without being serialized, so that the escapes in the noise reach the parser
    // as escapes. The serial may hold quotes or backslashes and has to be serialized.
    const std::string envelope =
        R"({"sn":)" + boost::json::serialize(boost::json::value(sn)) + R"(,"seq":)" +
        std::to_string(seq) + R"(,"protocolVersion":2,"cmdType":3,"l1Data":")" + l1Data + R"("})";

    RC4Encoder rc4(detail::l1Key(test::kL1KeyFixPart, sn, seq));
    // The text is read back from the parsed envelope, since l1Data itself still holds escapes such
    // as \n as two characters.
    const auto cipher = detail::base64DecodeLenient(
        std::string_view(boost::json::parse(envelope).as_object().at("l1Data").as_string()));
    const std::string expected =
        detail::textFromBytes(rc4.decode(cipher, 0, static_cast<std::int32_t>(cipher.size())));
    EXPECT_EQ(L1DataCryptor::decode(std::string_view(envelope)), expected);
    EXPECT_EQ(L1DataCryptor::decode(boost::json::parse(envelope).as_object()), expected);
  }
}

TEST(L1DataCryptor, MissingFixedPieceRaisesBeforeAnyOtherStep) {
  SecretSettings withoutL1 = test::testSecrets();
  // Only this piece is cleared; the other test secrets stay, so the error can come from nothing
  // else.
  withoutL1.L1_KEY_FIX_PART.clear();
  // A named object, so that it lives until the end of the test; an unnamed temporary would be gone
  // at the semicolon.
  const test::ScopedSecrets scope(withoutL1);
  const std::function<void()> calls[] = {
      [] { L1DataCryptor::encode(kReferences[0].command); },
      [] { L1DataCryptor::encode("{}"); },       // would give no value
      [] { L1DataCryptor::encode("not json"); }, // would raise the parser's error
      [] { L1DataCryptor::decode(std::string_view(kReferences[0].envelope)); },
      [] { L1DataCryptor::decode(std::string_view("[")); },
      [] { L1DataCryptor::decode(boost::json::object{}); },
  };
  for (std::size_t i = 0; i < std::size(calls); ++i) {
    SCOPED_TRACE(i);
    // The missing setting's own message, so no other logic_error (a refused input) passes.
    EXPECT_THAT(calls[i], ::testing::ThrowsMessage<std::logic_error>(
                              ::testing::HasSubstr("secret L1_KEY_FIX_PART was not supplied")));
  }
}

TEST(L1DataCryptor, L1CmdIsAValueRecord) {
  const L1Cmd a{"SN0001", 42, 2, 3, "AAEC"};
  EXPECT_EQ(toString(a), "L1Cmd(sn=SN0001, seq=42, protocolVersion=2, cmdType=3, l1Data=AAEC)");
  EXPECT_EQ(toJsonText(a),
            R"({"sn":"SN0001","seq":42,"protocolVersion":2,"cmdType":3,"l1Data":"AAEC"})");
  L1Cmd b = a;
  EXPECT_EQ(a, b);
  // Equal records must hash alike. Nothing is claimed about the hashes of different records.
  EXPECT_EQ(std::hash<L1Cmd>{}(a), std::hash<L1Cmd>{}(b));
  b.cmdType = 7;
  EXPECT_NE(a, b);
}

} // namespace
} // namespace vaxo
