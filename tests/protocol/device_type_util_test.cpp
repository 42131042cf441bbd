/*
 * Checks the mapping between device type wire texts and their integer codes, in both directions.
 * The first test walks a handwritten table of types, texts and codes and converts each one there
 * and back. The second covers inputs that name no type: texts without a code, the gaps between
 * codes, and the ends of the 32-bit range. Both lookups return an empty optional for a miss.
 */
#include <vaxo/protocol/device_type_util.hpp>

#include <gtest/gtest.h>

#include <set>

namespace vaxo {
namespace {

// One expected triple. The enum entry and its wire text are both written out, so a changed text
// fails on its own line instead of passing through raw unnoticed.
struct CodeCase {
  DeviceTypeSet type;
  std::string_view wire;
  std::int32_t code;
};

TEST(DeviceTypeUtil, EveryTypeButUnknownRoundTripsThroughItsCode) {
  // Codes run without a break from 1 to 37 and then have gaps, so a code cannot be worked out from
  // the position of a type in the enum.
  const std::vector<CodeCase> cases{
      {DeviceTypeSet::MomSon, "mom_son", 1},
      {DeviceTypeSet::SonAlarm, "sonAlarm", 2},
      {DeviceTypeSet::Son86_1S, "son86_1S", 3},
      {DeviceTypeSet::SonSW_1D, "sonSW_1D", 4},
      {DeviceTypeSet::SonSW_1S, "sonSW_1S", 5},
      {DeviceTypeSet::SonSW_2D, "sonSW_2D", 6},
      {DeviceTypeSet::SonSW_2S, "sonSW_2S", 7},
      {DeviceTypeSet::SonSW_3D, "sonSW_3D", 8},
      {DeviceTypeSet::SonSW_3S, "sonSW_3S", 9},
      {DeviceTypeSet::Son86_1S_315_2262_SC, "son86_1S_315_2262_SC", 10},
      {DeviceTypeSet::SonSW_1S_433_2262, "sonSW_1S_433_2262", 11},
      {DeviceTypeSet::SonLight_1S_433_1527_SC, "sonLight_1S_433_1527_SC", 12},
      {DeviceTypeSet::SonPlug_1S_433_1527, "sonPlug_1S_433_1527", 13},
      {DeviceTypeSet::SonLED_1S, "sonLED_1S", 14},
      {DeviceTypeSet::SonDimmer_1D, "sonDimmer_1D", 15},
      {DeviceTypeSet::SonDimmer_2D, "sonDimmer_2D", 16},
      {DeviceTypeSet::SonDimmer_3D, "sonDimmer_3D", 17},
      {DeviceTypeSet::SonDimmerSW_1D, "sonDimmerSW_1D", 18},
      {DeviceTypeSet::SonDimmerSW_2D, "sonDimmerSW_2D", 19},
      {DeviceTypeSet::SonDimmerSW_3D, "sonDimmerSW_3D", 20},
      {DeviceTypeSet::SonTouchSW_1D, "sonTouchSW_1D", 21},
      {DeviceTypeSet::SonTouchSW_2D, "sonTouchSW_2D", 22},
      {DeviceTypeSet::SonTouchSW_3D, "sonTouchSW_3D", 23},
      {DeviceTypeSet::SonBoxSW_1D, "sonBoxSW_1D", 24},
      {DeviceTypeSet::SonBoxSW_2D, "sonBoxSW_2D", 25},
      {DeviceTypeSet::SonBoxSW_3D, "sonBoxSW_3D", 26},
      {DeviceTypeSet::SonDimmerPWM_1D, "sonDimmerPWM_1D", 27},
      {DeviceTypeSet::SonDimmerPWM_2D, "sonDimmerPWM_2D", 28},
      {DeviceTypeSet::SonDimmerPWM_3D, "sonDimmerPWM_3D", 29},
      {DeviceTypeSet::SonPlug_1D, "sonPlug_1D", 30},
      {DeviceTypeSet::SonPlug_2D, "sonPlug_2D", 31},
      {DeviceTypeSet::SonPlug_3D, "sonPlug_3D", 32},
      {DeviceTypeSet::SonPlug_1Dx2, "sonPlug_1Dx2", 33},
      {DeviceTypeSet::SonPlug_2Dx2, "sonPlug_2Dx2", 34},
      {DeviceTypeSet::SonPlug_3Dx2, "sonPlug_3Dx2", 35},
      {DeviceTypeSet::SonCurtain_1D, "sonCurtain_1D", 36},
      {DeviceTypeSet::SonCurtain_2D, "sonCurtain_2D", 37},
      {DeviceTypeSet::SonTempLED, "sonTempLED", 39},
      {DeviceTypeSet::SonRGBLED, "sonRGBLED", 42},
      {DeviceTypeSet::SonRGBWLED, "sonRGBWLED", 43},
      {DeviceTypeSet::SonOutlet_1D, "sonOutlet_1D", 45},
      {DeviceTypeSet::SonIR, "sonIR", 48},
      {DeviceTypeSet::SonLock, "sonLock", 51},
      {DeviceTypeSet::SonCamera, "sonCamera", 52},
      {DeviceTypeSet::SonCurtainLoc, "sonCurtainLoc", 53},
      {DeviceTypeSet::SonDimmer_4D_E_LMS, "sonDimmer_4D_E_LMS", 55},
      {DeviceTypeSet::SonOutlet_1D_E, "sonOutlet_1D_E", 56},
      {DeviceTypeSet::SonDimmer_2D_1, "sonDimmer_2D_1", 61},
      {DeviceTypeSet::SonDimmer_3D_1, "sonDimmer_3D_1", 62},
      {DeviceTypeSet::SonDimmer_3D_2, "sonDimmer_3D_2", 63},
      {DeviceTypeSet::SonDimmerSW_2D_1, "sonDimmerSW_2D_1", 64},
      {DeviceTypeSet::SonDimmerSW_3D_1, "sonDimmerSW_3D_1", 65},
      {DeviceTypeSet::SonDimmerSW_3D_2, "sonDimmerSW_3D_2", 66},
      {DeviceTypeSet::SonTouchSW_2D_1, "sonTouchSW_2D_1", 67},
      {DeviceTypeSet::SonTouchSW_3D_1, "sonTouchSW_3D_1", 68},
      {DeviceTypeSet::SonTouchSW_3D_2, "sonTouchSW_3D_2", 69},
      {DeviceTypeSet::SonBoxSW_2D_1, "sonBoxSW_2D_1", 70},
      {DeviceTypeSet::SonBoxSW_3D_1, "sonBoxSW_3D_1", 71},
      {DeviceTypeSet::SonBoxSW_3D_2, "sonBoxSW_3D_2", 72},
      {DeviceTypeSet::RemoteController, "remoteController", 201},
      {DeviceTypeSet::SecurityController, "securityController", 202},
      {DeviceTypeSet::EntranceGuard, "entranceGuard", 203},
      {DeviceTypeSet::InfraredWarning, "infraredWarning", 204},
      {DeviceTypeSet::FuelGasWarning, "fuelGasWarning", 205},
      {DeviceTypeSet::ScenePanel_2D, "scenePanel_2D", 206},
      {DeviceTypeSet::ScenePanel_6D, "scenePanel_6D", 207},
      {DeviceTypeSet::ScenePanel_3D, "scenePanel_3D", 208},
      {DeviceTypeSet::Scenepanel_1D, "scenepanel_1D", 209},
      {DeviceTypeSet::EnvMonitor_W, "envMonitor_W", 311},
      {DeviceTypeSet::EnvMonitorPlus_W, "envMonitorPlus_W", 312},
  };
  // The one extra entry is Unknown, which has no code: 70 rows and 71 enum entries. Adding a
  // device type stops the test here until the table has a row for it.
  ASSERT_EQ(cases.size() + 1, values<DeviceTypeSet>().size());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.wire);
    EXPECT_EQ(raw(c.type), c.wire);
    // The path is type to text, text to code, code to text and text to type, and each step is
    // compared with the table. Two errors that cancel out over the round trip would still show.
    EXPECT_EQ(DeviceTypeUtil::findDeviceTypeNumber(c.wire), c.code);
    const auto back = DeviceTypeUtil::findDeviceTypeString(c.code);
    // Ends the test before the optional is dereferenced below.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, c.wire);
    EXPECT_EQ(fromRaw<DeviceTypeSet>(*back), c.type);
  }
}

TEST(DeviceTypeUtil, TextsAndNumbersNamingNoTypeGiveNothing) {
  // The first text is the valid wire text of the Unknown entry, yet it has no code. The others
  // match no wire text: empty, an enumerator name, wrong letter case and a trailing blank.
  for (const char *miss : {"unknown", "", "MomSon", "sonRGBled", "sonIR "}) {
    SCOPED_TRACE(miss);
    EXPECT_EQ(DeviceTypeUtil::findDeviceTypeNumber(miss), std::nullopt);
  }
  // Every number but the 70 codes names no type, the gaps between codes included.
  std::set<std::int32_t> codes;
  for (const auto type : values<DeviceTypeSet>()) {
    // Unknown gives no code and is skipped. The codes come from the lookup itself, which the first
    // test has compared with the table.
    if (const auto code = DeviceTypeUtil::findDeviceTypeNumber(raw(type))) {
      codes.insert(*code);
    }
  }
  // The set drops duplicates, so a size of 70 also shows that no two types share a code.
  EXPECT_EQ(codes.size(), 70u);
  // The range starts below zero and ends well past 312, the highest code, so it takes in zero and
  // gaps such as 38, 40 and 73 to 200.
  for (std::int32_t n = -2; n <= 400; ++n) {
    if (!codes.contains(n)) {
      SCOPED_TRACE(n);
      EXPECT_EQ(DeviceTypeUtil::findDeviceTypeString(n), std::nullopt);
    }
  }
  // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit a 32-bit
  // int. Its negation would have a wider type than the second element, and the braced list would
  // not compile.
  for (const std::int32_t n : {-2147483647 - 1, 2147483647}) {
    EXPECT_EQ(DeviceTypeUtil::findDeviceTypeString(n), std::nullopt);
  }
}

} // namespace
} // namespace vaxo
