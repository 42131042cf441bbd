/*
 * Checks the frame that writes the header shared by the commands (sn, seq, factoryID, an optional
 * time, cmd) and then the command's own members. A frame holds one sequence number, so the tests
 * build a frame, make commands from it and put frame.seq() into the expected text. The object,
 * appliance and record styles are compared with golden texts, and long commands with Boost.JSON's
 * text and with Util::encode. Further tests cover signed numbers, text escapes and ill-formed
 * UTF-8.
 */
#include "creator/command_frame.hpp"

#include "support/command_text.hpp"

#include <vaxo/creator/util.hpp>

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>

namespace vaxo {
namespace {

using detail::CommandFrame;
using detail::CommandValue;

// The shape of the one command whose header carries "time" before "cmd".
struct TimedPara {
  std::string sn;
  std::int32_t seq;
  std::int32_t factoryID;
  std::int64_t time;
  std::string cmd;
  std::int32_t index;
  VAXO_VALUE_RECORD(TimedPara, sn, seq, factoryID, time, cmd, index)
};

// The frame fills the four header fields, and the arguments of recordCommand fill the rest in
// declaration order: "n" goes to name and {-1, 2} to words. A new field in the middle would
// therefore shift the arguments.
struct PlainPara {
  std::string sn;
  std::int32_t seq;
  std::int32_t factoryID;
  std::string cmd;
  std::string name;
  std::vector<std::int64_t> words;
  VAXO_VALUE_RECORD(PlainPara, sn, seq, factoryID, cmd, name, words)
};

// A command of the object style, as a record.
struct NamedPara {
  std::string sn;
  std::int32_t seq;
  std::int32_t factoryID;
  std::string cmd;
  std::string nickName;
  std::vector<std::int64_t> para;
  VAXO_VALUE_RECORD(NamedPara, sn, seq, factoryID, cmd, nickName, para)
};

// Both styles write the same header, and the record is filled from the frame's own draw.
TEST(CommandFrame, BothStylesOpenWithTheHeaderInOrder) {
  struct Case {
    const char *what;
    std::string framed;
    std::int32_t drawn;
    const char *golden;
  };
  // Command and number are taken from the same frame; a second frame would draw a number of its
  // own and the comparison below would fail.
  const auto object = [](CommandFrame f) {
    return Case{"object", f.objectCommand({{ProtocolKey::Index, 1}}), f.seq(),
                R"({"sn":"GW","seq":{seq},"factoryID":342550,"cmd":"get","index":1})"};
  };
  const auto appliance = [](CommandFrame f) {
    return Case{"appliance", f.applianceCommand(DeviceTypeSet::SonRGBLED, {{ProtocolKey::Para, 7}}),
                f.seq(),
                R"({"sn":"GW","seq":{seq},"factoryID":342550,"cmd":"get","sonRGBLED":{"para":7}})"};
  };
  const auto applianceList = [](CommandFrame f) {
    return Case{"appliance list",
                f.applianceValueCommand(DeviceTypeSet::MomSon, std::vector<std::int32_t>{3}),
                f.seq(), R"({"sn":"GW","seq":{seq},"factoryID":342550,"cmd":"get","mom_son":[3]})"};
  };
  const auto record = [](CommandFrame f) {
    return Case{
        "record", f.recordCommand<PlainPara>("n", std::vector<std::int64_t>{-1, 2}), f.seq(),
        R"({"sn":"GW","seq":{seq},"factoryID":342550,"cmd":"get","name":"n","words":[-1,2]})"};
  };
  const auto timedObject = [](CommandFrame f) {
    return Case{
        "timed object", f.objectCommand({{ProtocolKey::Index, 1}}), f.seq(),
        R"({"sn":"GW","seq":{seq},"factoryID":342550,"time":1700000000,"cmd":"get","index":1})"};
  };
  const auto timedRecord = [](CommandFrame f) {
    return Case{
        "timed record", f.recordCommand<TimedPara>(1), f.seq(),
        R"({"sn":"GW","seq":{seq},"factoryID":342550,"time":1700000000,"cmd":"get","index":1})"};
  };
  const auto frame = [] {
    return CommandFrame("GW", Cmd::Get, FactoryID::QEX, ProtocolVersion::V1);
  };
  // The fifth argument is what puts "time" into the header, between factoryID and cmd; the frame
  // above leaves it out and no such key is written.
  const auto timed = [] {
    return CommandFrame("GW", Cmd::Get, FactoryID::QEX, ProtocolVersion::V1, 1700000000);
  };
  for (const Case &c : {object(frame()), appliance(frame()), applianceList(frame()),
                        record(frame()), timedObject(timed()), timedRecord(timed())}) {
    SCOPED_TRACE(c.what);
    const std::string body = test::frameBody(c.framed);
    // The number in the text must be the one the frame reports; it then replaces {seq} in the
    // golden text so that the whole body can be compared exactly.
    EXPECT_EQ(test::seqOf(body), c.drawn);
    EXPECT_EQ(body, test::withSeq(c.golden, c.drawn));
  }
}

TEST(CommandFrame, EveryCommandDrawsItsOwnSequenceNumber) {
  std::set<std::int32_t> seqs;
  for (int i = 0; i < 20; ++i) {
    const CommandFrame frame("GW", Cmd::Get, FactoryID::QEX, ProtocolVersion::V1);
    EXPECT_GE(frame.seq(), 0);
    EXPECT_LT(frame.seq(), 1000000000);
    seqs.insert(frame.seq());
  }
  // Repeats are allowed, so the check asks just for two different values among the twenty; a frame
  // that always gave the same number would leave a set of size 1.
  EXPECT_GT(seqs.size(), 1u);
}

// Any integer goes out as a signed 64-bit number; a word keeps its bits.
TEST(CommandFrame, NumbersAreWrittenSigned) {
  // The member as written, with the rest of the command checked around it.
  const auto written = [](const CommandValue &value) {
    const CommandFrame frame("GW", Cmd::Get, FactoryID::QEX, ProtocolVersion::V1);
    const std::string body = test::frameBody(frame.objectCommand({{ProtocolKey::Para, value}}));
    const std::string head = test::withSeq(
        R"({"sn":"GW","seq":{seq},"factoryID":342550,"cmd":"get","para":)", frame.seq());
    EXPECT_TRUE(body.starts_with(head) && body.ends_with("}")) << body;
    // What remains after the known head and the closing brace is the value itself: a body ending
    // in "para":-5} gives -5. The final 1 in the length is that brace.
    return body.substr(head.size(), body.size() - head.size() - 1);
  };
  struct Case {
    std::string written;
    const char *expected;
  };
  // Unsigned 64-bit words are reread as two's complement, so all bits set gives -1 and bit 63
  // alone gives the smallest 64-bit integer. The 32-bit 0xFFFFFFFF is widened first and stays
  // 4294967295. List elements follow the same rule, and an empty list is still written as [].
  const Case cases[] = {
      {written(std::numeric_limits<std::uint64_t>::max()), "-1"},
      {written(std::uint64_t{1} << 63), "-9223372036854775808"},
      {written(std::uint64_t{0x7FFFFFFFFFFFFFFF}), "9223372036854775807"},
      {written(std::int32_t{-5}), "-5"},
      {written(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808"},
      {written(std::uint32_t{0xFFFFFFFF}), "4294967295"},
      {written(std::vector<std::uint64_t>{~std::uint64_t{0}, 1}), "[-1,1]"},
      {written(std::vector<std::int32_t>{-7}), "[-7]"},
      {written(std::vector<std::int64_t>{}), "[]"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.written, c.expected);
  }
}

TEST(CommandFrame, TextEscapesAreTheCompactWritersOwn) {
  const std::string sn = "q\"b\\s\b\t\n\f\r\x01\x1f/\x7f\xC3\xA9\xE6\xBC\xA2";
  const CommandFrame frame(sn, Cmd::Get, FactoryID::QEX, ProtocolVersion::V1);
  EXPECT_EQ(
      test::frameBody(frame.objectCommand({})),
      test::withSeq("{\"sn\":\"q\\\"b\\\\s\\b\\t\\n\\f\\r\\u0001\\u001f/\x7f\xC3\xA9\xE6\xBC\xA2\","
                    "\"seq\":{seq},\"factoryID\":342550,\"cmd\":\"get\"}",
                    frame.seq()));
}

// A command of any length, one that outgrows the room a typical command is written in included,
// gives the text Boost.JSON writes for it, and in V2 the envelope the reading path gives for
// that text, byte for byte.
TEST(CommandFrame, LongCommandsGiveTheSameTextAndEnvelope) {
  for (const std::size_t length : {0u, 1u, 2u, 1900u, 2100u, 6000u}) {
    SCOPED_TRACE(length);
    const std::string nick(length, 'n');
    // The zero is a placeholder: each frame below draws its own number, which is copied in before
    // the reference text is made.
    NamedPara para{"GW", 0, 342550, "get", nick, {}};
    for (const ProtocolVersion version : {ProtocolVersion::V1, ProtocolVersion::V2}) {
      SCOPED_TRACE(name(version));
      const CommandFrame frame("GW", Cmd::Get, FactoryID::QEX, version);
      para.seq = frame.seq();
      const std::string expected = toJsonText(para);
      // Both styles come from one frame and so carry the same number, which lets a single
      // reference text serve for both.
      const std::string objectStyle = frame.objectCommand(
          {{ProtocolKey::NickName, nick}, {ProtocolKey::Para, std::vector<std::int64_t>{}}});
      const std::string recordStyle =
          frame.recordCommand<NamedPara>(nick, std::vector<std::int64_t>{});
      for (const std::string &framed : {objectStyle, recordStyle}) {
        EXPECT_EQ(test::commandJson(framed, version), expected);
        // Comparing whole envelopes relies on encode giving the same bytes each time for the same
        // text and version.
        EXPECT_EQ(framed, Util::encode(expected, version));
      }
    }
  }
}

// Ill-formed UTF-8 in any text argument becomes U+FFFD (one per maximal subpart), so the text is
// valid JSON and a V2 envelope can be built from it.
TEST(CommandFrame, IllFormedUtf8BecomesReplacementCharacters) {
  // The literal is split because a hex escape takes in every hex digit that follows, so an A right
  // after \xFF would become part of the escape. FF gives one replacement, the cut-off E6 BC gives
  // one, and C0 AF gives two, since C0 cannot start a character and AF cannot stand alone.
  const std::string sn = "\xFF"
                         "A\xE6\xBC"
                         "B\xC0\xAF"
                         "GW-12345";
  // ED A0 80 would encode a surrogate and F4 90 a value above U+10FFFF. Neither second byte may
  // follow its lead byte, so each byte is replaced separately: three marks, then two.
  const std::string nick = "x\xED\xA0\x80y\xF4\x90";
  const std::string golden = "{\"sn\":\"\xEF\xBF\xBD"
                             "A\xEF\xBF\xBD"
                             "B\xEF\xBF\xBD\xEF\xBF\xBD"
                             "GW-12345\",\"seq\":{seq},\"factoryID\":342550,\"cmd\":\"get\","
                             "\"mom_son\":{\"nickName\":\"x\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDy"
                             "\xEF\xBF\xBD\xEF\xBF\xBD\"}}";
  for (const ProtocolVersion version : {ProtocolVersion::V1, ProtocolVersion::V2}) {
    SCOPED_TRACE(name(version));
    const CommandFrame frame(sn, Cmd::Get, FactoryID::QEX, version);
    const std::string framed =
        frame.applianceCommand(DeviceTypeSet::MomSon, {{ProtocolKey::NickName, nick}});
    EXPECT_EQ(test::commandJson(framed, version), test::withSeq(golden, frame.seq()));
  }
}

} // namespace
} // namespace vaxo
