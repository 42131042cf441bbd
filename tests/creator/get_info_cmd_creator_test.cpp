/*
 * Checks the commands that ask the gateway for its state: the golden texts first, then the time
 * that the all-info command carries. That time comes from the clock, so one test brackets a real
 * call between two clock readings, while another feeds fixed milliseconds to the internal
 * conversion to reach its limits.
 */
#include <vaxo/creator/get_info_cmd_creator.hpp>

#include "creator/all_info_time.hpp"
#include "support/command_text.hpp"

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

namespace vaxo {
namespace {

using C = GetInfoCmdCreator;
using V = ProtocolVersion;
using DT = DeviceTypeSet;
constexpr auto kFirm = FactoryID::TAVORA_NEUTRAL;
constexpr const char *kSn = "GW-0001";

// The appliance index becomes one set bit, written in hex: index 0 gives 1, and index 32 gives
// 100000000, which needs more than a 32-bit word. A negative index has no bit and gives an empty
// text rather than "0".
const test::GoldenCommand kGolden[] = {
    {"all info: time between factoryID and cmd",
     [](V v) { return C::getAllInfo(kSn, FactoryID::QEX, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":342550,"time":{time},"cmd":"get"})"},
    {"status of appliance 0",
     [](V v) { return C::getApplianceStatus(kSn, DT::MomSon, 0, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"getStatus",)"
     R"("mom_son":{"rlyMask":"1"}})"},
    {"status of appliance 32",
     [](V v) { return C::getApplianceStatus(kSn, DT::SonSW_2D, 32, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"getStatus",)"
     R"("sonSW_2D":{"rlyMask":"100000000"}})"},
    {"status of a negative index",
     [](V v) { return C::getApplianceStatus(kSn, DT::MomSon, -1, kFirm, v); },
     R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"getStatus",)"
     R"("mom_son":{"rlyMask":""}})"},
};

TEST(GetInfoCmdCreator, GoldenCommandsInEveryVersion) { test::expectGoldenInEveryVersion(kGolden); }

std::int64_t epochSecondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Seconds, not milliseconds, from the clock at the time of the call.
TEST(GetInfoCmdCreator, AllInfoTimeIsTheClockInSeconds) {
  // The clock is read on both sides of the call, so the test needs no fixed time and still holds
  // when a second passes in between.
  const std::int64_t before = epochSecondsNow();
  const std::string framed = C::getAllInfo(kSn, kFirm, V::V1);
  const std::int64_t after = epochSecondsNow();
  // Version 1 sends the command as plain JSON inside the frame, so the body can be parsed without
  // opening an envelope.
  const auto json = boost::json::parse(test::frameBody(framed)).as_object();
  const boost::json::value &time = json.at("time");
  ASSERT_TRUE(time.is_int64()) << time;
  EXPECT_GE(time.as_int64(), before);
  EXPECT_LE(time.as_int64(), after);
}

// The gateway holds the seconds in a signed 32-bit field, so the count wraps at 2^31 (in 2038)
// and again at 2^32; the milliseconds are cut, never rounded.
TEST(GetInfoCmdCreator, AllInfoTimeKeepsTheLow32BitsOfTheSeconds) {
  constexpr std::int64_t kSecond = 1000;
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    std::int64_t epochMillis;
    std::int32_t time;
  };
  // The last millisecond before 2^31 seconds still gives the largest value, and the next one wraps
  // to the smallest. At -1500 ms the result is -1, since the cut goes toward zero; rounding down
  // would give -2.
  const Case cases[] = {
      {0, 0},
      {1'700'000'000'999, 1'700'000'000},
      {std::int64_t{kMax} * kSecond, kMax},
      {(std::int64_t{1} << 31) * kSecond - 1, kMax},
      {(std::int64_t{1} << 31) * kSecond, kMin},
      {(std::int64_t{1} << 32) * kSecond, 0},
      {-1'500, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.epochMillis);
    EXPECT_EQ(detail::allInfoTime(c.epochMillis), c.time);
  }
}

} // namespace
} // namespace vaxo
