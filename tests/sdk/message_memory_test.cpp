// The memory one hostile message may take through Parser::parse, measured as the peak resident
// size of a child process that parses it: a few bytes of mask stand for many appliances, a list
// of empty records for many results, and each result carries the serial. Every such message
// must be skipped once it passes the bound, and a good frame behind it in the same chunk must
// still come out.
#include <vaxo/creator/util.hpp>
#include <vaxo/parser/protocol_parser.hpp>
#include <vaxo/parser/stick_package_handler.hpp>
#include <vaxo/sdk/parser.hpp>

#include "support/captured_lines.hpp"
#include "support/parsed_messages.hpp"
#include "support/peak_memory.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vaxo {
namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr std::size_t kMiB = std::size_t{1} << 20;

struct Outcome {
  std::size_t results = 0;
  bool goodFrameOut = false;
};

// Outside the sanitizers the child runs under an address-space limit, so that a regression ends
// in bad_alloc instead of taking the machine's memory.
template <class Work> test::ChildRun<Outcome> inChild(Work work) {
  return test::peakInChild(work, kSanitized ? 0 : 1024 * kMiB);
}

const std::string kGood = test::frame(R"({"sn":"memory-good","seq":7,"cmd":"getAck"})");

std::string header(std::size_t serialBytes, std::string_view cmd = "getAck") {
  return R"({"sn":")" + std::string(serialBytes, 'S') + R"(","seq":1,"cmd":")" + std::string(cmd) +
         R"(")";
}

// Device k of the lamp for every set bit: 4 "F" stand for 16 lamps.
std::string lampsMessage(std::size_t serialBytes, std::size_t hexDigits) {
  return header(serialBytes) + R"(,"sonRGBWLED":{"rfInstall":")" + std::string(hexDigits, 'F') +
         R"("}})";
}

std::string lamps(std::size_t serialBytes, std::size_t hexDigits) {
  return test::frame(lampsMessage(serialBytes, hexDigits));
}

std::string emptyTriggers(std::size_t serialBytes, std::size_t count) {
  std::string list;
  list.reserve(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    list += i == 0 ? "[]" : ",[]";
  }
  return test::frame(header(serialBytes) + R"(,"trigger":[)" + list + "]}");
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

TEST(MessageMemory, HostileMessagesStayWithinTheBound) {
  struct Case {
    const char *what;
    std::string frame;
  };
  const Case cases[] = {
      {"100,000-byte serial, 16,384 lamps", lamps(100'000, 4096)},
      {"100,000-byte serial, 3.2 million lamps", lamps(100'000, 804'000)},
      {"the same in an L1 envelope",
       Util::encode(lampsMessage(100'000, 500'000), ProtocolVersion::V2)},
      {"300,000-byte serial, 150,000 empty triggers", emptyTriggers(300'000, 150'000)},
      {"short serial, 330,000 empty triggers", emptyTriggers(16, 330'000)},
      {"a sparse installation mask", sparseDimmers()},
      {"a user action over four million relays", wideUserAction()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_LT(c.frame.size(), StickPackageHandler::kMaxFrameBytes);
    const std::string chunk = c.frame + kGood;
    // What the frame costs before it is read as a message: its text and its JSON tree.
    const auto split = inChild([&] {
      StickPackageHandler handler;
      return Outcome{handler.split(chunk).size(), false};
    });
    if (split.unmeasurable) {
      GTEST_SKIP() << split.failure;
    }
    ASSERT_TRUE(split.completed) << split.failure;
    ASSERT_EQ(split.result.results, 2u);

    const auto parsed = inChild([&] {
      Parser parser;
      Outcome outcome;
      for (const auto &result : parser.parse(chunk)) {
        ++outcome.results;
        outcome.goodFrameOut |= result->baseInfo && result->baseInfo->sn == "memory-good";
      }
      return outcome;
    });
    if (parsed.unmeasurable) {
      GTEST_SKIP() << parsed.failure;
    }
    ASSERT_TRUE(parsed.completed) << parsed.failure;
    EXPECT_TRUE(parsed.result.goodFrameOut);
    EXPECT_EQ(parsed.result.results, 1u) << "the hostile message was not skipped";
    const std::vector<std::string> lines = test::capturedLines(parsed.output);
    // The exception line, then the skip line naming the message.
    if (lines.size() < 2) {
      ADD_FAILURE() << "no skip line";
    } else {
      EXPECT_NE(lines[lines.size() - 2].find("std::length_error"), std::string::npos)
          << lines[lines.size() - 2];
      EXPECT_EQ(lines.back().rfind("controllerProtocolParse : message skipped : sn=", 0), 0u)
          << lines.back();
    }

    // Resident size moves in pages and the allocator keeps some of what it is given back; a
    // sanitizer's shadow memory, red zones and quarantine add to every allocation.
    const std::size_t slack = kSanitized ? 32 * kMiB : 8 * kMiB;
    EXPECT_LE(parsed.peakGrowthBytes,
              split.peakGrowthBytes + ProtocolParser::kMaxMessageBytes + slack)
        << "peak " << parsed.peakGrowthBytes / kMiB << " MiB, the frame alone "
        << split.peakGrowthBytes / kMiB << " MiB";
  }
}

} // namespace
} // namespace vaxo
