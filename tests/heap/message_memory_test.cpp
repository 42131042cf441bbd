// The memory that hostile messages may take through the receive path, counted on the heap of the
// calling thread: a few bytes of mask stand for many appliances, a list of empty records for many
// results, every infrared appliance carries every value of its type, and each result carries the
// serial. One call may build at most Parser::kMaxBytesPerCall, whatever the number of messages
// its chunk completes; a message that would pass what is left is skipped, and a good frame behind
// it in the same chunk still comes out.
#include <vaxo/creator/util.hpp>
#include <vaxo/parser/stick_package_handler.hpp>
#include <vaxo/sdk/parser.hpp>

#include "sdk/message_reading.hpp"
#include "support/captured_lines.hpp"
#include "support/heap_counts.hpp"
#include "support/parsed_messages.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace vaxo {
namespace {

constexpr std::size_t kKiB = std::size_t{1} << 10;

const std::string kGood = test::frame(R"({"sn":"memory-good","seq":7,"cmd":"getAck"})");

std::string header(std::size_t serialBytes, std::string_view cmd = "getAck", char serial = 'S') {
  return R"({"sn":")" + std::string(serialBytes, serial) + R"(","seq":1,"cmd":")" +
         std::string(cmd) + R"(")";
}

std::string repeated(std::string_view item, std::size_t count, std::string_view separator = ",") {
  std::string out;
  out.reserve(count * (item.size() + separator.size()));
  for (std::size_t i = 0; i < count; ++i) {
    out.append(i == 0 ? "" : separator).append(item);
  }
  return out;
}

// Device k of the lamp for every set bit: 4 "F" stand for 16 lamps.
std::string lampsMessage(std::size_t serialBytes, std::size_t hexDigits) {
  return header(serialBytes) + R"(,"sonRGBWLED":{"rfInstall":")" + std::string(hexDigits, 'F') +
         R"("}})";
}

std::string lamps(std::size_t serialBytes, std::size_t hexDigits) {
  return test::frame(lampsMessage(serialBytes, hexDigits));
}

// Every byte of the serial is ill-formed UTF-8 and grows threefold when mended, in each of the
// serial's copies: the content's, the header's, the appliance table's and each lamp's.
std::string mendedSerialLamps() {
  return test::frame(header(100'000, "getAck", '\xFF') + R"(,"sonRGBWLED":{"rfInstall":"1"}})");
}

std::string emptyTriggers(std::size_t serialBytes, std::size_t count) {
  return test::frame(header(serialBytes) + R"(,"trigger":[)" + repeated("[]", count) + "]}");
}

// Two four-channel dimmers, one at each end of a mask of a million hex digits: eight
// appliances, and a lookup by appliance index that would span sixteen million places.
std::string sparseDimmers() {
  return test::frame(header(16) + R"(,"sonDimmer_4D_E_LMS":{"rfInstall":"1)" +
                     std::string(999'998, '0') + R"(1"}})");
}

// One user action whose relay mask names four million appliances.
std::string wideUserAction() {
  return test::frame(header(16, "addActionAck") + R"(,"actionIndex":1,"devType":1,"rlyMask":")" +
                     std::string(1'000'000, 'F') + R"(","paraMask":"1"})");
}

// A small answer in which 4 * digits infrared appliances each get all `digits` values: with 290
// digits, 1,258 bytes that ask for almost the whole bound; with 205, for half of it.
std::string infrared(std::size_t digits = 290) {
  const std::string mask(digits, 'F');
  return test::frame(R"({"sn":"GW0000ABCDEF","seq":1,"cmd":"getAck","sonIR":{"rfInstall":")" +
                     mask + R"(","paraMask":")" + mask + R"(","para":[)" + repeated("0", digits) +
                     "]}}");
}

std::string infraredChunk(std::size_t frames) { return repeated(infrared(), frames, ""); }

// A trigger-setting answer whose three masks name 1.3 million user actions and as many
// conditions.
std::string threeMasks() {
  const std::string mask(330'000, 'F');
  return test::frame(header(16, "setTriggerActionAck") +
                     R"(,"inputDeviceIndex":1,"triggerIndex":2,"actionMask":")" + mask +
                     R"(","triggerStatus":")" + mask + R"(","triggerMask":")" + mask + R"("})");
}

// A full answer of a well-stocked gateway: 184 appliances over 12 device types (128 infrared
// values among them), 64 triggers and 128 timers, in 9 KB.
std::string fullAnswer() {
  struct Type {
    const char *key;
    const char *installed;
  };
  const Type types[] = {{"mom_son", "F"},       {"sonSW_1D", "FFFF"},    {"sonSW_2D", "FF"},
                        {"sonSW_3D", "FF"},     {"sonDimmer_1D", "FF"},  {"sonDimmer_2D", "FF"},
                        {"sonDimmer_3D", "FF"}, {"sonPlug_1D", "FFFF"},  {"sonCurtain_1D", "FF"},
                        {"sonRGBWLED", "FFF"},  {"sonTempLED", "FFFFFF"}};
  std::string out = R"({"sn":"GW00A1B2C3","seq":9,"cmd":"getAck","fwVersion":"2.1.7",)"
                    R"("outputDeviceInstalled":"121080000008042",)";
  for (const Type &type : types) {
    out += '"' + std::string(type.key) + R"(":{"rfInstall":")" + type.installed +
           R"(","onlineStatus":")" + type.installed + R"(","rlyMask":"FFFFFFFFFFFF",)" +
           R"("rlyStatus":"A5A5A5A5A5A5","brightPercentMask":"FFFFFF","brightPercent":[)" +
           repeated("80", 24) + R"(],"ver":"1.2.0"},)";
  }
  out += R"("sonIR":{"rfInstall":"FF","paraMask":"FF","para":[)" + repeated("4097", 16) + "]},";
  out +=
      R"("inputDeviceInstalled":"3","triggerStatus":"FFFF","triggerInstalled":"FFFFFFFFFFFFFFFF",)"
      R"("trigger":[)" +
      repeated("[0,201,1,0,3,0,1,1,1,30]", 64) +
      R"(],"timerInstalled":"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF","timerPara":[)" +
      repeated("[1,1,1700000000000,127,3,0,1,1]", 128) + "]}";
  return test::frame(out);
}

struct Shape {
  const char *what;
  std::string chunk; // the hostile frames, then the good one
  std::size_t hostile;
  std::size_t accepted; // of the hostile ones
};

std::vector<Shape> shapes() {
  std::vector<Shape> out = {
      // Real traffic passes far within the bound.
      {"a full answer", fullAnswer(), 1, 1},
      {"twenty full answers in one chunk", repeated(fullAnswer(), 20, ""), 20, 20},
      {"100,000-byte serial, 16,384 lamps", lamps(100'000, 4096), 1, 0},
      {"100,000-byte serial, 3.2 million lamps", lamps(100'000, 804'000), 1, 0},
      {"100,000 ill-formed serial bytes, 4 lamps", mendedSerialLamps(), 1, 1},
      {"the same in an L1 envelope",
       Util::encode(lampsMessage(100'000, 500'000), ProtocolVersion::V2), 1, 0},
      {"300,000-byte serial, 150,000 empty triggers", emptyTriggers(300'000, 150'000), 1, 0},
      {"short serial, 330,000 empty triggers", emptyTriggers(16, 330'000), 1, 0},
      {"a sparse installation mask", sparseDimmers(), 1, 0},
      {"a user action over four million relays", wideUserAction(), 1, 0},
      {"three masks of 330,000 digits", threeMasks(), 1, 1},
      // The first fills most of the bound, and each one after it finds too little left.
      {"50 infrared answers in one chunk", infraredChunk(50), 50, 1},
      {"200 infrared answers in one chunk", infraredChunk(200), 200, 1},
      // The refused lamps had charged almost the whole bound when they were refused.
      {"half the bound behind a refused message", lamps(100'000, 4096) + infrared(205), 2, 1},
  };
  for (Shape &shape : out) {
    shape.chunk += kGood;
  }
  return out;
}

struct Outcome {
  std::size_t results = 0;
  bool goodFrameOut = false;
  std::size_t peak = 0;
  std::vector<std::string> lines;
};

// Above the bound, a parse holds the frames' text and JSON trees, which the splitter makes
// before any message is read: 24 bytes per byte of a frame of numbers at most, 30 inside an
// envelope.
constexpr std::size_t kFrameBytesPerByte = 48;
constexpr std::size_t kSlack = 256 * kKiB;

Outcome parseCounted(const std::string &chunk) {
  Outcome outcome;
  Parser parser;
  testing::internal::CaptureStdout();
  {
    test::heap::Budget heap("one Parser::parse",
                            Parser::kMaxBytesPerCall + kFrameBytesPerByte * chunk.size() + kSlack);
    for (const auto &result : parser.parse(chunk)) {
      ++outcome.results;
      outcome.goodFrameOut |= result->baseInfo && result->baseInfo->sn == "memory-good";
    }
    outcome.peak = heap.peakAbove();
  }
  outcome.lines = test::capturedLines(testing::internal::GetCapturedStdout());
  return outcome;
}

TEST(MessageMemory, OneCallStaysWithinTheBound) {
  for (const Shape &shape : shapes()) {
    SCOPED_TRACE(shape.what);
    const Outcome outcome = parseCounted(shape.chunk);
    EXPECT_TRUE(outcome.goodFrameOut);
    EXPECT_EQ(outcome.results, shape.accepted + 1) << "the refused messages were not skipped";
    // Each refused message: its exception line, then the skip line naming it.
    std::size_t refused = 0;
    for (std::size_t i = 0; i + 1 < outcome.lines.size(); ++i) {
      if (outcome.lines[i].find("std::length_error") != std::string::npos &&
          outcome.lines[i + 1].rfind("controllerProtocolParse : ", 0) == 0) {
        ++refused;
      }
    }
    EXPECT_EQ(refused, shape.hostile - shape.accepted);
  }
}

// What a call builds is what it charged: the heap it takes while it reads its messages (the
// frames split already) stays within the most it charged at one time, plus a byte per byte read
// for the buffers that pass (an envelope's text while it is deciphered and mended), so that a
// forgotten copy of a serial or a list grown past its charge fails here.
constexpr std::size_t kPassingBytesPerByte = 1;

TEST(MessageMemory, ReadingTakesWhatItCharged) {
  for (const Shape &shape : shapes()) {
    SCOPED_TRACE(shape.what);
    StickPackageHandler handler;
    const auto messages = handler.split(shape.chunk);
    ASSERT_EQ(messages.size(), shape.hostile + 1);
    detail::ByteBudget charged(Parser::kMaxBytesPerCall);
    std::size_t peak = 0;
    std::size_t results = 0;
    testing::internal::CaptureStdout();
    {
      const std::size_t allowance = kPassingBytesPerByte * shape.chunk.size() + 64 * kKiB;
      test::heap::Budget heap("reading the messages of one call",
                              Parser::kMaxBytesPerCall + allowance);
      results = detail::readMessages(messages, charged).size();
      peak = heap.peakAbove();
      EXPECT_LE(peak, charged.peak() + allowance);
    }
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(results, shape.accepted + 1);
    EXPECT_LE(charged.peak(), Parser::kMaxBytesPerCall);
  }
}

} // namespace
} // namespace vaxo
