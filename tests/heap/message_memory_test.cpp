// The memory that hostile messages may take through the receive path, counted on the heap of the
// calling thread: a few bytes of mask stand for many appliances, a list of empty records for many
// results, every infrared appliance carries every value of its type, and each result carries the
// serial. One message may build at most Parser::kMaxBytesPerCall, and one call at most that plus
// Parser::kMaxBytesPerFrameByte for each byte of the frames it has read, plus its list of
// results; a message that would pass what is left is skipped, and a good frame behind it in the
// same chunk still comes out.
#include <vaxo/creator/util.hpp>
#include <vaxo/parser/stick_package_handler.hpp>
#include <vaxo/sdk/parser.hpp>

#include "parser/split_frames.hpp"
#include "sdk/message_reading.hpp"
#include "support/captured_lines.hpp"
#include "support/heap_counts.hpp"
#include "support/memory_shapes.hpp"
#include "support/parsed_messages.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace vaxo {
namespace {

using test::fullAnswer;
using test::infrared;
using test::repeated;

constexpr std::size_t kKiB = std::size_t{1} << 10;

const std::string kGood = test::frame(R"({"sn":"memory-good","seq":7,"cmd":"getAck"})");

std::string header(std::size_t serialBytes, std::string_view cmd = "getAck", char serial = 'S') {
  return R"({"sn":")" + std::string(serialBytes, serial) + R"(","seq":1,"cmd":")" +
         std::string(cmd) + R"(")";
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

std::string infraredChunk(std::size_t frames) { return repeated(infrared(), frames, ""); }

// A trigger-setting answer whose three masks name 1.3 million user actions and as many
// conditions.
std::string threeMasks() {
  const std::string mask(330'000, 'F');
  return test::frame(header(16, "setTriggerActionAck") +
                     R"(,"inputDeviceIndex":1,"triggerIndex":2,"actionMask":")" + mask +
                     R"(","triggerStatus":")" + mask + R"(","triggerMask":")" + mask + R"("})");
}

// An envelope whose opened text carries a path of 160,000 bytes and more infrared values than
// one message may hold: refused whichever of its parts the bound stops, its opened text where
// a large result leaves too little for that, or else its infrared values.
std::string refusedEnvelope() {
  return Util::encode(R"({"sn":"GW0000ABCDEF","seq":2,"cmd":"getAck","fwPath":")" +
                          std::string(160'000, 'p') + R"(",)" + test::infraredPart(330, 330) + "}",
                      ProtocolVersion::V2);
}

// The infrared answer, then four times a refused envelope and the infrared answer again: the
// refusals must give back what they took and nothing more, so that the results before them stay
// counted.
std::string refusedEnvelopesBetweenLargeResults() {
  std::string out = infrared();
  for (int i = 0; i < 4; ++i) {
    out += refusedEnvelope() + infrared();
  }
  return out;
}

// An envelope whose opened text is a list of 330,000 numbers: a small tree, whose parse stacks
// every value before it places the list.
std::string numbersEnvelope() {
  return Util::encode(header(16) + R"(,"junk":[)" + repeated("0", 330'000) + "]}",
                      ProtocolVersion::V2);
}

// 20,000 records of one kind under `key`, each written as `record`: every list each record holds
// is charged by its own reader.
std::string records(std::string_view cmd, std::string_view key, std::string_view record) {
  return test::frame(header(16, cmd) + ",\"" + std::string(key) + "\":[" +
                     repeated(record, 20'000) + "]}");
}

// A serial too long to sit inside the string: every copy of it is a heap block of its own.
constexpr std::size_t kLongSerialBytes = 40;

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
      // The first fills most of what one message may take, and the frames behind it raise the
      // allowance by too little for another: 16 MiB more takes over 200 of them.
      {"50 infrared answers in one chunk", infraredChunk(50), 50, 1},
      {"200 infrared answers in one chunk", infraredChunk(200), 200, 1},
      // The refused lamps had filled almost the whole bound when they were refused. They give
      // their charges back, but the room they filled stays spent: the answer of half the bound
      // behind them finds only the room its own frame brings, while the good frame fits in its.
      {"half the bound behind a refused message", lamps(100'000, 4096) + infrared(205), 2, 0},
      // A refused message behind a large result gives back only what it took.
      {"a refused message between two large results",
       infrared() + lamps(100'000, 4096) + infrared(), 3, 1},
      // Each envelope's frame raises the allowance by 64 bytes a byte, 13 MiB, which the refused
      // envelope fills and leaves spent: no infrared answer behind the first fits.
      {"refused envelopes between large results", refusedEnvelopesBetweenLargeResults(), 9, 1},
      // The parse of an opened text stacks its values before it places them: more than one
      // message may take.
      {"an envelope of 330,000 numbers", numbersEnvelope(), 1, 0},
      {"the same behind half the bound", infrared(205) + numbersEnvelope(), 2, 1},
      // Every copy of a long serial is charged: each trigger's and each infrared value's.
      {"10,000 empty triggers of a 40-byte serial", emptyTriggers(kLongSerialBytes, 10'000), 1, 1},
      {"16,384 infrared values of a 40-byte serial",
       infrared(64, std::string(kLongSerialBytes, 'S')), 1, 1},
      // Each record's lists are charged where its reader makes them.
      {"20,000 triggers", records("getAck", "trigger", "[0,201,1,0,3,0,1,1,1,30]"), 1, 1},
      {"20,000 user actions", records("getActionAck", "userAction", "[1,1,3,3,1,4097]"), 1, 1},
      {"20,000 timers of the first kind",
       records("getAck", "timer", R"("1,18C5A3B2C00,7F,1,1,5,7")"), 1, 1},
      {"20,000 timers of the second kind",
       records("getAck", "timerPara", "[1,1,1700000000000,127,3,0,1,1]"), 1, 1},
  };
  for (Shape &shape : out) {
    shape.chunk += kGood;
  }
  return out;
}

// The results of one call and its log lines, and what it took: the most it held on the heap
// above what was held before, and the most it had charged at one time.
struct Outcome {
  std::size_t results = 0;
  bool goodFrameOut = false;
  std::size_t heapPeak = 0;
  std::size_t allocated = 0;
  std::size_t chargedPeak = 0;
  std::vector<std::string> lines;
};

constexpr std::size_t kMiB = kKiB * kKiB;

std::string mib(std::size_t bytes) {
  return std::to_string(static_cast<double>(bytes) / static_cast<double>(kMiB)) + " MiB";
}

// What the rule lets a call charge for frames of `frameBytes` bytes in all: the bound of one
// message, the allowance of every byte read and the list of results.
std::size_t ruleBound(std::size_t frames, std::size_t frameBytes) {
  return Parser::kMaxBytesPerCall + Parser::kMaxBytesPerFrameByte * frameBytes +
         detail::ByteBudget::blockBytes(frames * sizeof(Parser::Results::value_type));
}

// Above what it may charge, a parse holds the frames' text and JSON trees, which the splitter
// makes before any message is read: 24 bytes per byte of a frame of numbers at most, 30 inside
// an envelope.
constexpr std::size_t kFrameBytesPerByte = 48;
constexpr std::size_t kSlack = 256 * kKiB;

// The bytes of a chunk's frames are at most the chunk's.
std::size_t oneCallLimit(const Shape &shape) {
  return ruleBound(shape.hostile + 1, shape.chunk.size()) +
         kFrameBytesPerByte * shape.chunk.size() + kSlack;
}

// The heap budget of a measured call: twice what it may take, so that a fault is reported with
// its figures after the call, and one asking for gigabytes stops the program at once.
constexpr std::size_t kRunawayFactor = 2;

// Output is captured while the call runs, so the figures are gathered there and checked after.
Outcome parseCounted(const Shape &shape) {
  Outcome outcome;
  Parser parser;
  testing::internal::CaptureStdout();
  {
    test::heap::Budget heap(shape.what, kRunawayFactor * oneCallLimit(shape));
    for (const auto &result : parser.parse(shape.chunk)) {
      ++outcome.results;
      outcome.goodFrameOut |= result->baseInfo && result->baseInfo->sn == "memory-good";
    }
    outcome.heapPeak = heap.peakAbove();
  }
  outcome.lines = test::capturedLines(testing::internal::GetCapturedStdout());
  return outcome;
}

TEST(MessageMemory, OneCallStaysWithinTheBound) {
  for (const Shape &shape : shapes()) {
    SCOPED_TRACE(shape.what);
    const Outcome outcome = parseCounted(shape);
    EXPECT_LE(outcome.heapPeak, oneCallLimit(shape))
        << shape.what << ": the call held " << mib(outcome.heapPeak) << " at its peak, past "
        << mib(oneCallLimit(shape)) << " for a chunk of " << shape.chunk.size() << " bytes";
    EXPECT_TRUE(outcome.goodFrameOut) << shape.what;
    EXPECT_EQ(outcome.results, shape.accepted + 1)
        << shape.what << ": the refused messages were not skipped";
    // Each refused message: its exception line, then the skip line naming it.
    std::size_t refused = 0;
    for (std::size_t i = 0; i + 1 < outcome.lines.size(); ++i) {
      if (outcome.lines[i].find("std::length_error") != std::string::npos &&
          outcome.lines[i + 1].rfind("controllerProtocolParse : ", 0) == 0) {
        ++refused;
      }
    }
    EXPECT_EQ(refused, shape.hostile - shape.accepted) << shape.what;
  }
}

// What a call builds is what it charged: the heap it takes while it reads its messages (the
// frames split already), each block counted as the charges count it, stays within the most it
// charged at one time, plus a byte per byte of an envelope for the buffers that pass (its text
// while it is deciphered and mended), so that a forgotten copy of a serial, a list left
// uncharged or a list grown past its charge fails here. And what it charged stays within the
// rule.
constexpr std::size_t kPassingBytesPerByte = 1;
// And the work it does, counted as all it allocates, stays within a small multiple of the rule:
// a message that is refused leaves the room it filled spent, so hostile messages cannot fill the
// same room again one after another (200 infrared answers in one chunk would allocate 50 times
// the bound).
constexpr std::size_t kWorkPerBound = 2;

TEST(MessageMemory, ReadingTakesWhatItCharged) {
  for (const Shape &shape : shapes()) {
    SCOPED_TRACE(shape.what);
    StickPackageHandler handler;
    const auto frames = detail::splitFrames(handler, shape.chunk);
    ASSERT_EQ(frames.size(), shape.hostile + 1);
    std::size_t frameBytes = 0;
    std::size_t envelopeBytes = 0;
    for (const auto &frame : frames) {
      frameBytes += frame.bytes;
      if (const auto *version = frame.object.if_contains("protocolVersion");
          version != nullptr && *version == 2) {
        envelopeBytes += frame.bytes;
      }
    }
    const std::size_t bound = ruleBound(frames.size(), frameBytes);
    const std::size_t passing = kPassingBytesPerByte * envelopeBytes + 64 * kKiB;
    Outcome outcome;
    detail::ByteBudget charged(Parser::kMaxBytesPerCall);
    testing::internal::CaptureStdout();
    {
      test::heap::Budget heap(shape.what, kRunawayFactor * (bound + passing));
      outcome.results = detail::readMessages(frames, charged).size();
      outcome.heapPeak = heap.blockPeakAbove();
      outcome.allocated = heap.allocatedSince();
    }

    testing::internal::GetCapturedStdout();
    outcome.chargedPeak = charged.peak();
    const auto figures = [&] {
      return std::string(shape.what) + ": heap peak " + mib(outcome.heapPeak) + ", charged peak " +
             mib(outcome.chargedPeak) + ", passing allowance " + mib(passing) +
             ", bound of the rule " + mib(bound) + ", allocated in all " + mib(outcome.allocated);
    };
    EXPECT_LE(outcome.heapPeak, outcome.chargedPeak + passing) << figures();
    EXPECT_LE(outcome.chargedPeak, bound) << figures();
    EXPECT_LE(outcome.allocated, kWorkPerBound * bound) << figures();
    EXPECT_EQ(outcome.results, shape.accepted + 1) << figures();
  }
}

} // namespace
} // namespace vaxo
