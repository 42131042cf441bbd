/*
 * Feeds framed text to Parser::parse and checks what comes of it: the results returned, the lines
 * written to stdout and the callbacks run. parseChunks gives one parser a list of chunks inside a
 * single stdout capture, and Calls registers callbacks that note their runs in order. Tables of
 * cases cover plain messages, V2 envelopes and bulk traffic, and a fixture replays one stream cut
 * at many places. The callback cache outlives a test, so a callback left in it can still run when
 * a later test parses a message with the same serial, command and sequence number.
 */
#include <vaxo/sdk/parser.hpp>

#include <vaxo/creator/control_cmd_creator.hpp>
#include <vaxo/creator/util.hpp>
#include <vaxo/crypto/l1_data_cryptor.hpp>
#include <vaxo/kit/vaxo_logger.hpp>
#include <vaxo/sdk/command_response_callback_cache.hpp>

#include "kit/log_format.hpp"
#include "support/captured_lines.hpp"
#include "support/gateway_report.hpp"
#include "support/memory_shapes.hpp"
#include "support/parsed_messages.hpp"
#include "support/test_secrets.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace vaxo {
namespace {

using test::describe;
using test::frame;
using Lines = std::vector<std::string>;

// Fixed beginnings of the lines the parser writes, compared byte for byte, so the Chinese words
// must stay as they are. kL1Failed can also be the whole line, trailing space included, when there
// is no opened text to show after it.
const std::string kInvalidVersion = "controllerProtocolParse : protocolVersion无效 : ";
const std::string kL1Failed = "controllerProtocolParse : L1Data解密失败 : ";
const std::string kSkipped = "controllerProtocolParse : message skipped : ";
const std::string kCallbackFailed = "controllerProtocolParse : response callback failed : ";

// What one run leaves behind: the results in the short text form of describe, and the lines
// written to stdout, both in the order they came.
struct Parsed {
  std::vector<std::string> results;
  Lines lines;
};

// The same parser takes the chunks one after another, so a frame that begins in one chunk can be
// completed by the next. The capture spans the whole loop because GoogleTest allows one stdout
// capture at a time, which also means a caller must not have its own capture open here.
Parsed parseChunks(Parser &parser, const std::vector<std::string> &chunks) {
  Parsed run;
  testing::internal::CaptureStdout();
  for (const auto &chunk : chunks) {
    for (auto &result : describe(parser.parse(chunk))) {
      run.results.push_back(std::move(result));
    }
  }
  run.lines = test::capturedLines(testing::internal::GetCapturedStdout());
  return run;
}

// A fresh parser starts with no bytes of an earlier run, so cases that use this overload cannot
// affect each other through an unfinished frame.
Parsed parseChunks(const std::vector<std::string> &chunks) {
  Parser parser;
  return parseChunks(parser, chunks);
}

// Registers callbacks that record their runs as "sn cmd seq", in order. The cache is one per
// process, so every test uses serials of its own.
class Calls {
public:
  // The lambda holds the address of this object, and the cache keeps the callback until its answer
  // arrives. A Calls must therefore outlive the parse that may run its callbacks, and a key
  // registered here should be answered before the object goes.
  void expect(const std::string &sn, Cmd cmd, std::int64_t seq) {
    CommandResponseCallbackCache::shared().insertCallback(
        sn, cmd, seq, [this](const std::string &s, Cmd c, std::int64_t q, const auto &result) {
          // The serial handed to the callback must be the one in the decoded result, so a callback
          // matched to the wrong message fails here and not just in the order of the runs.
          EXPECT_EQ(result->baseInfo->sn, s);
          seen.push_back(s + " " + std::string(name(c)) + " " + std::to_string(q));
        });
  }
  std::vector<std::string> seen;
};

// An answer of the serial "edge-1" with the given sequence number and further members.
std::string answer(int seq, const std::string &more = "") {
  // `more` is pasted in as raw JSON right before the closing brace, so it has to begin with a
  // comma: answer(2, R"(,"protocolVersion":3)") gives
  // {"sn":"edge-1","seq":2,"cmd":"getAck","protocolVersion":3}.
  return frame(R"({"sn":"edge-1","seq":)" + std::to_string(seq) + R"(,"cmd":"getAck")" + more +
               "}");
}

// One row of the table below. `lines` is the complete stdout of the run, not a selection, so an
// empty list states that the parser stays silent.
struct Case {
  const char *name;
  std::vector<std::string> chunks;
  std::vector<std::string> results;
  Lines lines;
};

// The skip line shared by the rows whose bad message has sequence number 2. It shows the values as
// JSON, so strings keep their quotes.
const std::string kSkipSeq2 = kSkipped + R"(sn="edge-1", cmd="getAck", seq=2)";
// Start of the exception line for a version of the wrong kind. A whole number that is too large
// raises std::out_of_range instead and has its full line in its own row.
const std::string kVersionNotInt32 = R"(std::invalid_argument: JSON key "protocolVersion": )";

// A message that fails writes two lines, the exception and then the skip line. The version
// 4294967297 is 2^32 + 1, which would pass as version 1 if it were cut to 32 bits. In the last row
// the serial takes 106 bytes as JSON: two quotes, a, the two characters of \n, b and 100 x. The
// line shows the first 64, which is the opening quote, a\nb and 59 x, and reports the other 42.
const Case kCases[] = {
    {"empty chunk", {""}, {}, {}},
    {"no version", {answer(1)}, {"edge-1 GetAck 1"}, {}},
    {"version 1", {answer(1, R"(,"protocolVersion":1)")}, {"edge-1 GetAck 1"}, {}},
    {"version 1 as decimal text",
     {answer(1, R"(,"protocolVersion":"1")")},
     {"edge-1 GetAck 1"},
     {}},
    {"version 0", {answer(1, R"(,"protocolVersion":0)")}, {}, {kInvalidVersion + "0"}},
    {"version -7", {answer(1, R"(,"protocolVersion":-7)")}, {}, {kInvalidVersion + "-7"}},
    {"version 3 is dropped silently", {answer(1, R"(,"protocolVersion":3)")}, {}, {}},
    {"two messages in stream order",
     {answer(1) + answer(2)},
     {"edge-1 GetAck 1", "edge-1 GetAck 2"},
     {}},
    {"no serial, no views",
     {frame(R"({"seq":1,"cmd":"getAck","timerInstalled":"1"})")},
     {"no views"},
     {}},
    {"null serial, no views", {frame(R"({"sn":null,"seq":1,"cmd":"getAck"})")}, {"no views"}, {}},
    {"unknown command",
     {frame(R"({"sn":"edge-1","seq":1,"cmd":"noSuchCmd"})")},
     {"edge-1 ? 1"},
     {}},
    // One bad message costs only itself.
    {"version as text that is no number",
     {answer(1) + answer(2, R"(,"protocolVersion":"two")") + answer(3)},
     {"edge-1 GetAck 1", "edge-1 GetAck 3"},
     {kVersionNotInt32 + "expected a 32-bit integer, found a string that is not a decimal integer",
      kSkipSeq2}},
    {"version null",
     {answer(2, R"(,"protocolVersion":null)") + answer(3)},
     {"edge-1 GetAck 3"},
     {kVersionNotInt32 + "expected a 32-bit integer, found null", kSkipSeq2}},
    {"version a fraction",
     {answer(2, R"(,"protocolVersion":1.5)") + answer(3)},
     {"edge-1 GetAck 3"},
     {kVersionNotInt32 + "expected a 32-bit integer, found a non-integer number", kSkipSeq2}},
    {"version beyond 32 bits",
     {answer(2, R"(,"protocolVersion":4294967297)") + answer(3)},
     {"edge-1 GetAck 3"},
     {R"(std::out_of_range: JSON key "protocolVersion": value out of range for a 32-bit integer)",
      kSkipSeq2}},
    {"version a list",
     {answer(2, R"(,"protocolVersion":[1])") + answer(3)},
     {"edge-1 GetAck 3"},
     {kVersionNotInt32 + "expected a 32-bit integer, found an array", kSkipSeq2}},
    {"message that fails to decode",
     {frame(R"({"sn":5,"seq":"2x","cmd":"getAck"})") + answer(3)},
     {"edge-1 GetAck 3"},
     {R"(std::invalid_argument: JSON key "sn": expected a string, found an integer)",
      kSkipped + R"(sn=5, cmd="getAck", seq="2x")"}},
    {"skip line without the keys a message lacks",
     {frame(R"({"timer":5})")},
     {},
     {R"(std::invalid_argument: JSON key "timer": expected an array, found an integer)",
      kSkipped + "sn=none, cmd=none, seq=none"}},
    {"skip line escapes and cuts what it shows",
     {frame(R"({"sn":"a\nb)" + std::string(100, 'x') + R"(","seq":true,"cmd":"getAck"})")},
     {},
     {R"(std::invalid_argument: JSON key "seq": expected a 64-bit integer, found a boolean)",
      kSkipped + R"(sn="a\nb)" + std::string(59, 'x') +
          R"( [42 more bytes], cmd="getAck", seq=true)"}},
};

// The rows use no callbacks, so results and lines tell the whole outcome. EXPECT rather than
// ASSERT lets the remaining rows run after one has failed.
TEST(Parser, HandlesEachMessageAsItsVersionSays) {
  for (const auto &c : kCases) {
    SCOPED_TRACE(c.name);
    const Parsed run = parseChunks(c.chunks);
    EXPECT_EQ(run.results, c.results);
    EXPECT_EQ(run.lines, c.lines);
  }
}

// Isolation goes as far as the callbacks: those of the good messages run, and a callback that
// raises keeps its result in the list and stays registered.
TEST(Parser, ABadMessageOrCallbackCostsOnlyItself) {
  Calls calls;
  calls.expect("iso-1", Cmd::SetAck, 1);
  calls.expect("iso-1", Cmd::SetAck, 3);
  // Counts the runs of the callback of message 4. It raises on the first run alone, so the second
  // parse can show both that it was kept and that it then ends normally.
  int failing = 0;
  CommandResponseCallbackCache::shared().insertCallback(
      "iso-1", Cmd::SetAck, 4, [&](const std::string &, Cmd, std::int64_t, const auto &) {
        if (++failing == 1) {
          throw std::runtime_error("the app's callback failed");
        }
      });
  // `sn` is raw JSON, which is why the default carries its own quotes. Passing "[]" makes the
  // serial an array, and the message fails to decode.
  const auto message = [](int seq, const char *sn = R"("iso-1")") {
    return frame(std::string(R"({"sn":)") + sn + R"(,"seq":)" + std::to_string(seq) +
                 R"(,"cmd":"setAck"})");
  };
  Parser parser;
  const Parsed run =
      parseChunks(parser, {message(1) + message(2, "[]") + message(3) + message(4) + message(5)});
  // Message 2 is missing because it could not be decoded. Message 4 is present although its
  // callback raised, and 5 shows that parsing went on after that. No callback was registered for
  // 5.
  EXPECT_EQ(run.results, (std::vector<std::string>{"iso-1 SetAck 1", "iso-1 SetAck 3",
                                                   "iso-1 SetAck 4", "iso-1 SetAck 5"}));
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"iso-1 SetAck 1", "iso-1 SetAck 3"}));
  // The two failures use different second lines: a message that cannot be decoded is skipped,
  // while a failed callback is reported under its own heading because its result still counts.
  EXPECT_EQ(run.lines,
            (Lines{R"(std::invalid_argument: JSON key "sn": expected a string, found an array)",
                   kSkipped + R"(sn=[], cmd="setAck", seq=2)",
                   "std::runtime_error: the app's callback failed",
                   kCallbackFailed + R"(sn="iso-1", cmd="setAck", seq=4)"}));

  // The same answer arrives again and finds the callback still registered. This second run does
  // not raise, so nothing is written and the count reaches 2.
  EXPECT_EQ(parseChunks(parser, {message(4)}).lines, Lines{});
  EXPECT_EQ(failing, 2);
}

// The callback of a message runs on the parsing thread before the next message is read: its
// line comes before the version line of the message behind it.
TEST(Parser, RunsACallbackBeforeReadingTheNextMessage) {
  // Taken before the parse so that the callback can compare its own thread with the one that
  // called parse.
  const auto parsing = std::this_thread::get_id();
  CommandResponseCallbackCache::shared().insertCallback(
      "order-1", Cmd::GetAck, 1, [&](const std::string &, Cmd, std::int64_t, const auto &) {
        EXPECT_EQ(std::this_thread::get_id(), parsing);
        VaxoLogger::d("callback of 1");
      });
  // Message 2 has the invalid version 0, so reading it writes a line. Both lines land in the same
  // capture; if callbacks were held back until the chunk was finished, "callback of 1" would come
  // second.
  const Parsed run =
      parseChunks({frame(R"({"sn":"order-1","seq":1,"cmd":"getAck"})") +
                   frame(R"({"sn":"order-1","seq":2,"cmd":"getAck","protocolVersion":0})")});
  EXPECT_EQ(run.results, std::vector<std::string>{"order-1 GetAck 1"});
  EXPECT_EQ(run.lines, (Lines{"callback of 1", kInvalidVersion + "0"}));
}

// The V2 body of a command, as Util::encode frames it.
std::string envelopeOf(std::string_view command) {
  // Encoding also puts a three-byte marker at each end. Both are cut off, so 40 framed bytes give
  // a body of 34, and the caller can change the body or frame it again with another marker.
  const std::string framed = Util::encode(command, ProtocolVersion::V2);
  return framed.substr(3, framed.size() - 6);
}

TEST(Parser, OpensV2MessagesFromTheirEnvelope) {
  const std::string report(test::kGatewayReport);
  const std::string envelope = envelopeOf(report);
  // If the envelope were the plain report, the comparison of the two parses below would hold
  // without anything having been opened.
  ASSERT_NE(envelope, report);
  Calls calls;
  calls.expect(std::string(test::kGatewayReportSn), Cmd::GetAck, 4711);
  const Parsed opened = parseChunks({frame(envelope)});
  EXPECT_EQ(opened.lines, Lines{});
  // The plain report goes through a parser of its own and must describe the same result. It has
  // the same key as the enveloped one, yet the check of calls.seen below expects a single run: a
  // callback that ended normally is not run again.
  EXPECT_EQ(opened.results, parseChunks({frame(report)}).results);
  EXPECT_EQ(opened.results, std::vector<std::string>{"GW00A1B2C3 GetAck 4711 appliances=13"});
  EXPECT_EQ(calls.seen, std::vector<std::string>{"GW00A1B2C3 GetAck 4711"});
}

TEST(Parser, DropsV2MessagesThatDoNotOpen) {
  const std::string command = R"({"sn":"v2-1","seq":77,"cmd":"getAck"})";
  const std::string good = envelopeOf(command);
  std::string underOtherSecret;
  {
    // The envelope is written while the other key part is in force. The block ends before the
    // parse, which then works with the usual test secrets and cannot recover the command.
    auto other = test::testSecrets();
    other.L1_KEY_FIX_PART = "other";
    const test::ScopedSecrets scoped(other);
    underOtherSecret = envelopeOf(command);
  }
  // Decoding with the wrong secret still returns text here instead of raising. The expected line
  // is built from that text, so the test needs no fixed garbage, and the check below makes sure
  // the two secrets really give different results.
  const std::string garbage = L1DataCryptor::decode(std::string_view(underOtherSecret));
  ASSERT_NE(garbage, command);
  // Without l1Data nothing can be opened, so the envelope line expected for this row ends right
  // after its heading.
  auto withoutData = boost::json::parse(good).as_object();
  withoutData.erase("l1Data");
  // This text opens correctly and fails one step later, because fwVersion is a number where a
  // string is expected. The line must then show the opened text, not the envelope. The sequence
  // number 78 has a callback, which must not run.
  const std::string undecodable = R"({"sn":"v2-1","seq":78,"cmd":"getAck","fwVersion":7})";
  // As long as an ordinary report: the line is written once per message, so it holds the text
  // whole.
  const std::string longUndecodable = R"({"sn":"v2-1","seq":79,"cmd":"getAck","fwPath":")" +
                                      std::string(1500, 'p') + R"(","fwVersion":7})";

  // One envelope that must give no result and run no callback. `lines` covers the whole output, so
  // its length counts even where the text of an entry is left open.
  struct V2Case {
    const char *name;
    std::string envelope;
    Lines lines; // an empty first line stands for any exception line
    bool withoutSecrets = false;
  };
  const V2Case cases[] = {
      {"under another secret",
       underOtherSecret,
       {"", kL1Failed + detail::LogFormat::echo(garbage)}},
      {"without l1Data",
       boost::json::serialize(withoutData),
       {R"(std::invalid_argument: L1Cmd: missing key "l1Data")", kL1Failed}},
      {"opened text that fails to decode",
       envelopeOf(undecodable),
       {R"(std::invalid_argument: JSON key "fwVersion": expected a string, found an integer)",
        kL1Failed + undecodable}},
      {"a long opened text that fails to decode",
       envelopeOf(longUndecodable),
       {"", kL1Failed + longUndecodable}},
      {"secrets never configured", good, {"", kL1Failed}, true},
  };
  // Registered once, before the loop, so that every row runs with both callbacks waiting. A row
  // that wrongly ran one would show up in calls.seen at once.
  Calls calls;
  calls.expect("v2-1", Cmd::GetAck, 77);
  calls.expect("v2-1", Cmd::GetAck, 78);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // The optional lets a single row replace the secrets. It is destroyed at the end of the
    // iteration, so the replacement does not reach the next row.
    std::optional<test::ScopedSecrets> none;
    if (c.withoutSecrets) {
      none.emplace(SecretSettings{});
    }
    const Parsed run = parseChunks({frame(c.envelope)});
    EXPECT_EQ(run.results, std::vector<std::string>{});
    EXPECT_EQ(calls.seen, std::vector<std::string>{});
    // ASSERT, because the loop below indexes run.lines by the positions of c.lines and would read
    // past the end if lines were missing.
    ASSERT_EQ(run.lines.size(), c.lines.size()) << testing::PrintToString(run.lines);
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      if (!c.lines[i].empty()) {
        EXPECT_EQ(run.lines[i], c.lines[i]);
      }
    }
  }
  // The callbacks are still registered for the answers that can be read.
  parseChunks({frame(command), frame(R"({"sn":"v2-1","seq":78,"cmd":"getAck"})")});
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"v2-1 GetAck 77", "v2-1 GetAck 78"}));
}

// What the builders write reads back as the command it is, plain and enveloped.
TEST(Parser, ReadsBuilderOutputBack) {
  for (const auto version : {ProtocolVersion::V1, ProtocolVersion::V2}) {
    SCOPED_TRACE(name(version));
    const std::string text = ControlCmdCreator::controlApplianceOnOff(
        "echo-1", DeviceTypeSet::MomSon, 1, true, FactoryID::TAVORA_NEUTRAL, version);
    // The JSON lies between the two three-byte markers. In the V2 form this is the envelope, which
    // carries `seq` in the open, so the same lookup serves both versions.
    const auto body = boost::json::parse(std::string_view(text).substr(3, text.size() - 6));
    const std::int64_t seq = body.at("seq").to_number<std::int64_t>();
    Calls calls;
    // The builder chooses the sequence number itself, so the callback can be registered only after
    // the number has been read out of the text, and it must be there before the parse.
    calls.expect("echo-1", Cmd::Set, seq);
    Parser parser;
    const auto results = parser.parse(text);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(describe(*results[0]), "echo-1 Set " + std::to_string(seq) + " appliances=1");
    EXPECT_EQ(calls.seen, std::vector<std::string>{"echo-1 Set " + std::to_string(seq)});
  }
}

// Real messages come out whatever shares their chunk, so however TCP cut the stream: each frame
// read lets the call take more, at least what such a message needs. Hostile ones stay bounded:
// the small infrared answer that asks for almost all one message may take fits once in each
// 16 MiB of allowance.
struct Traffic {
  const char *what;
  std::string sn; // of every message, a serial of its own for each row, of the usual length
  Cmd cmd;
  std::vector<std::string> frames; // sequence numbers 1, 2, ...
  std::size_t outOfOneChunk;       // where all come out, they do one per call too
};

// `count` messages of `sn` that `make(sn, seq)` writes, and how many come out of one chunk.
template <class Make>
Traffic traffic(const char *what, const std::string &sn, Cmd cmd, std::size_t count, Make make,
                std::size_t outOfOneChunk) {
  // The row starts with no frames and the loop numbers them from 1, so the count of frames is also
  // the sequence number of the last one.
  Traffic row{what, sn, cmd, {}, outOfOneChunk};
  for (std::size_t seq = 1; seq <= count; ++seq) {
    row.frames.push_back(make(sn, static_cast<int>(seq)));
  }
  return row;
}

std::vector<Traffic> traffic() {
  const auto full = [](std::string_view sn, int seq) { return test::fullAnswer(sn, seq); };
  // The sequence number is ignored, so the 50 infrared frames are identical. That is enough for
  // this row, which expects one result from the chunk and checks no callback.
  const auto infrared = [](std::string_view sn, int) { return test::infrared(290, sn); };
  return {
      traffic("80 full answers of 9 KB, 698 KB", "GWFULL0080", Cmd::GetAck, 80, full, 80),
      traffic("116 full answers, 1 MiB", "GWFULL0116", Cmd::GetAck, 116, full, 116),
      traffic("11,522 setAck replies of 93 B, 1 MiB", "GWSETACK01", Cmd::SetAck, 11'522,
              test::setAckReply, 11'522),
      traffic("5,793 reports of three relays, 113 B each, 653 KB", "GWRELAYS01", Cmd::GetAck, 5'793,
              test::relayReport, 5'793),
      traffic("50 infrared answers of 1,258 B, 63 KB", "GWINFRARED01", Cmd::GetAck, 50, infrared,
              1),
  };
}

TEST(Parser, RealMessagesComeOutWhateverSharesTheirChunk) {
  for (const Traffic &row : traffic()) {
    SCOPED_TRACE(row.what);
    // Decides how much of a row can be checked. Rows where some frames are dropped skip the
    // callback and the pass with one frame per call.
    const bool allOut = row.outOfOneChunk == row.frames.size();
    const std::int64_t last = static_cast<std::int64_t>(row.frames.size());
    const std::string lastCall =
        row.sn + " " + std::string(name(row.cmd)) + " " + std::to_string(last);
    {
      Calls calls;
      // Only the last message gets a callback: its run shows that the end of the chunk was
      // reached, and the count shows that nothing was lost on the way. Where frames are dropped
      // the last one may not come out, and its callback would stay in the cache after `calls` is
      // gone.
      if (allOut) {
        calls.expect(row.sn, row.cmd, last);
      }
      Parser parser;
      std::string chunk;
      for (const auto &frame : row.frames) {
        chunk += frame;
      }
      // The output is captured and thrown away, since this test judges counts and callbacks alone.
      testing::internal::CaptureStdout();
      const std::size_t out = parser.parse(chunk).size();
      testing::internal::GetCapturedStdout();
      EXPECT_EQ(out, row.outOfOneChunk) << "in one chunk of " << chunk.size() << " bytes";
      if (allOut) {
        EXPECT_EQ(calls.seen, std::vector<std::string>{lastCall}) << "in one chunk";
      }
    }
    if (allOut) {
      // A new Calls and a new Parser, so neither a run noted in the first pass nor what that
      // parser still holds can make this pass succeed.
      Calls calls;
      calls.expect(row.sn, row.cmd, last);
      Parser parser;
      std::size_t out = 0;
      for (const auto &frame : row.frames) {
        out += parser.parse(frame).size();
      }
      EXPECT_EQ(out, row.frames.size()) << "one per call";
      EXPECT_EQ(calls.seen, std::vector<std::string>{lastCall}) << "one per call";
    }
  }
}

// Realistic traffic: a full report behind "$$$", a V2 answer behind noise and "@@@", an L2
// message, a bad version, an envelope without data, a version that is no number, a plain
// answer and a trailing line break. However the stream is cut, the results, the callbacks and
// the version and envelope lines are the same (the splitter's own lines depend on the cut).
class ParserStream : public testing::Test {
protected:
  // Seven messages, three of which give results: 4711, 815 and 4712. Of the other four, the one
  // with version 3 is dropped without a line, so three receive lines are expected. The noise
  // before "@@@" and the line break at the end belong to no message.
  static std::string stream() {
    std::string out = frame(test::kGatewayReport);
    out += "junk\r\n" + frame(envelopeOf(R"({"sn":"GW00A1B2C3","seq":815,"cmd":"setAck"})"), "@@@");
    out += frame(R"({"seq":6,"protocolVersion":3,"cmdType":3,"l2Data":"AAEC"})");
    out += frame(R"({"sn":"GW00A1B2C3","seq":9,"cmd":"getAck","protocolVersion":0})");
    out += frame(R"({"sn":"GW00A1B2C3","seq":10,"protocolVersion":2,"cmdType":3})");
    out += frame(R"({"sn":"GW00A1B2C3","seq":11,"cmd":"getAck","protocolVersion":"x"})");
    out += frame(R"({"sn":"GW00A1B2C3","seq":4712,"cmd":"setAck","failure":11})", "@@@");
    return out + "\n";
  }

  // `cuts` must be in ascending order and no larger than the text. A smaller cut after a larger
  // one would make `cut - from` wrap around, and bytes would be sent twice. Equal cuts are fine
  // and give an empty chunk: {5, 5} sends bytes 0 to 4, then nothing, then the rest.
  void expectSameRun(const std::vector<std::size_t> &cuts) {
    Calls calls;
    calls.expect("GW00A1B2C3", Cmd::GetAck, 4711);
    calls.expect("GW00A1B2C3", Cmd::SetAck, 815);
    calls.expect("GW00A1B2C3", Cmd::SetAck, 4712);
    std::vector<std::string> chunks;
    std::size_t from = 0;
    for (const auto cut : cuts) {
      chunks.push_back(text_.substr(from, cut - from));
      from = cut;
    }
    chunks.push_back(text_.substr(from));
    const Parsed run = parseChunks(chunks);
    Lines receiveLines;
    // Keeps the parser's own receive lines. The exception lines before them do not have this
    // beginning either and are left out along with those of the splitter.
    std::copy_if(
        run.lines.begin(), run.lines.end(), std::back_inserter(receiveLines),
        [](const std::string &line) { return line.starts_with("controllerProtocolParse"); });
    // The result of 4712 also shows its failure code 11 by name, so the last message is checked
    // for content as well as for arriving.
    EXPECT_EQ(run.results, (std::vector<std::string>{
                               "GW00A1B2C3 GetAck 4711 appliances=13", "GW00A1B2C3 SetAck 815",
                               "GW00A1B2C3 SetAck 4712 DeviceAmountReachMax"}));
    EXPECT_EQ(calls.seen,
              (std::vector<std::string>{"GW00A1B2C3 GetAck 4711", "GW00A1B2C3 SetAck 815",
                                        "GW00A1B2C3 SetAck 4712"}));
    EXPECT_EQ(receiveLines, (Lines{kInvalidVersion + "0", kL1Failed,
                                   kSkipped + R"(sn="GW00A1B2C3", cmd="getAck", seq=11)"}));
  }

  const std::string text_ = stream();
};

TEST_F(ParserStream, Whole) { expectSameRun({}); }

TEST_F(ParserStream, CutAtEveryPosition) {
  // Both ends are included: cut 0 sends an empty chunk first and a cut at the full size sends one
  // last, and neither may change the outcome.
  for (std::size_t cut = 0; cut <= text_.size(); ++cut) {
    SCOPED_TRACE(cut);
    expectSameRun({cut});
  }
}

TEST_F(ParserStream, CutAtRandom) {
  // The fixed seed gives the same cuts on every run with the same standard library. Another
  // library may draw different ones from the same seed, because the standard leaves the method of
  // the distributions open.
  std::mt19937 random(18);
  for (int round = 0; round < 300; ++round) {
    // The round brackets matter: they create 2 to 40 elements, filled in below, where braces would
    // make a list holding that one number.
    std::vector<std::size_t> cuts(std::uniform_int_distribution<std::size_t>(2, 40)(random));
    for (auto &cut : cuts) {
      cut = std::uniform_int_distribution<std::size_t>(0, text_.size())(random);
    }
    // expectSameRun relies on ascending cuts, and the random ones come in no order. Duplicates
    // stay in and add empty chunks to the mix.
    std::sort(cuts.begin(), cuts.end());
    // A failure prints the cuts of its round, so they can be passed to expectSameRun directly to
    // repeat it.
    SCOPED_TRACE(testing::PrintToString(cuts));
    expectSameRun(cuts);
  }
}

} // namespace
} // namespace vaxo
