/*
 * Checks the device type predicates against a table written by hand. Two compile-time assertions
 * show that predicates can be used in constant expressions. The run-time test then takes each row
 * of the table, calls its predicate for each entry of the enum and compares the answer with the
 * row's list. A separate count in each row guards the list itself, so a change to the enum or to a
 * predicate has to be matched by a deliberate change here.
 */
#include <vaxo/protocol/device_type_classify.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace vaxo {
namespace {

// Usable where a constant is needed, for example in a switch over device types.
static_assert(DeviceTypeClassify::isGatewayDevice(DeviceTypeSet::MomSon));
// Covers a false answer at compile time, next to the true one above. If either predicate stopped
// being constexpr, this would no longer compile, while the run-time test would not notice.
static_assert(!DeviceTypeClassify::isControllableDevice(DeviceTypeSet::SecurityController));

// One row of the table: a predicate, and the device types that decide its expected answer. A row
// lists whichever side is shorter or clearer to read, and allExcept says which side that is.
struct Membership {
  std::string_view predicate;
  // A plain function pointer, which works because the predicates are static and need no object.
  // Since noexcept is part of the function type, a predicate that lost it would no longer convert
  // and the table would not compile.
  bool (*test)(DeviceTypeSet) noexcept;
  // When set, `listed` holds the entries for which the predicate is false, not true.
  bool allExcept;
  // How many enum entries the predicate holds for, in both kinds of row. With allExcept unset it
  // equals the length of the list. With it set, it is the enum's size less that length: 71 entries
  // less the 11 listed for isControllableDevice gives 60.
  std::size_t trueCount;
  // Order does not matter, because the test only searches the list. A type entered twice would be
  // found just once and leave the count short of the list's length.
  std::vector<DeviceTypeSet> listed;
};

// Every predicate with every entry it holds for, written out in full (composites resolved), so
// a family moved or an entry lost in any predicate shows up here.
std::vector<Membership> memberships() {
  using enum DeviceTypeSet;
  // Some rows depend on each other and usually change together. The false entries of
  // isWithResponseDevice and those of isNoResponseDevice are disjoint, 20 and 51, and together
  // make up the 71 entries, so the two predicates are exact opposites, with Unknown counted as
  // responding. isPowerStatisticsDevice is the union of the dimmer and socket variants, and
  // isInputDetectDevice contains the four scene panels. The 11 types that are not controllable are
  // the nine input detectors plus SonAlarm and SonCamera.
  return {
      {"isGatewayDevice", &DeviceTypeClassify::isGatewayDevice, false, 1, {MomSon}},
      {"isWifiOnlyDevice",
       &DeviceTypeClassify::isWifiOnlyDevice,
       false,
       2,
       {EnvMonitor_W, EnvMonitorPlus_W}},
      {"isEnvMonitorDevice",
       &DeviceTypeClassify::isEnvMonitorDevice,
       false,
       2,
       {EnvMonitor_W, EnvMonitorPlus_W}},
      {"isControllableDevice",
       &DeviceTypeClassify::isControllableDevice,
       true,
       60,
       {SonAlarm, SonCamera, RemoteController, SecurityController, EntranceGuard, InfraredWarning,
        FuelGasWarning, ScenePanel_2D, ScenePanel_6D, ScenePanel_3D, Scenepanel_1D}},
      {"isWithResponseDevice",
       &DeviceTypeClassify::isWithResponseDevice,
       true,
       51,
       {SonAlarm,
        Son86_1S,
        SonSW_1S,
        SonSW_2S,
        SonSW_3S,
        Son86_1S_315_2262_SC,
        SonSW_1S_433_2262,
        SonLight_1S_433_1527_SC,
        SonPlug_1S_433_1527,
        SonLED_1S,
        SonCamera,
        RemoteController,
        SecurityController,
        EntranceGuard,
        InfraredWarning,
        FuelGasWarning,
        ScenePanel_2D,
        ScenePanel_6D,
        ScenePanel_3D,
        Scenepanel_1D}},
      {"isNoResponseDevice",
       &DeviceTypeClassify::isNoResponseDevice,
       true,
       20,
       {Unknown,          MomSon,           SonSW_1D,
        SonSW_2D,         SonSW_3D,         SonDimmer_1D,
        SonDimmer_2D,     SonDimmer_3D,     SonDimmerSW_1D,
        SonDimmerSW_2D,   SonDimmerSW_3D,   SonTouchSW_1D,
        SonTouchSW_2D,    SonTouchSW_3D,    SonBoxSW_1D,
        SonBoxSW_2D,      SonBoxSW_3D,      SonDimmerPWM_1D,
        SonDimmerPWM_2D,  SonDimmerPWM_3D,  SonPlug_1D,
        SonPlug_2D,       SonPlug_3D,       SonPlug_1Dx2,
        SonPlug_2Dx2,     SonPlug_3Dx2,     SonCurtain_1D,
        SonCurtain_2D,    SonTempLED,       SonRGBLED,
        SonRGBWLED,       SonOutlet_1D,     SonIR,
        SonLock,          SonCurtainLoc,    SonDimmer_4D_E_LMS,
        SonOutlet_1D_E,   SonDimmer_2D_1,   SonDimmer_3D_1,
        SonDimmer_3D_2,   SonDimmerSW_2D_1, SonDimmerSW_3D_1,
        SonDimmerSW_3D_2, SonTouchSW_2D_1,  SonTouchSW_3D_1,
        SonTouchSW_3D_2,  SonBoxSW_2D_1,    SonBoxSW_3D_1,
        SonBoxSW_3D_2,    EnvMonitor_W,     EnvMonitorPlus_W}},
      {"isInputDetectDevice",
       &DeviceTypeClassify::isInputDetectDevice,
       false,
       9,
       {RemoteController, SecurityController, EntranceGuard, InfraredWarning, FuelGasWarning,
        ScenePanel_2D, ScenePanel_6D, ScenePanel_3D, Scenepanel_1D}},
      {"isScenePanelDevice",
       &DeviceTypeClassify::isScenePanelDevice,
       false,
       4,
       {ScenePanel_2D, ScenePanel_6D, ScenePanel_3D, Scenepanel_1D}},
      {"isDimmerDevice",
       &DeviceTypeClassify::isDimmerDevice,
       false,
       16,
       {SonDimmer_1D, SonDimmer_2D, SonDimmer_3D, SonDimmerSW_1D, SonDimmerSW_2D, SonDimmerSW_3D,
        SonDimmerPWM_1D, SonDimmerPWM_2D, SonDimmerPWM_3D, SonDimmer_4D_E_LMS, SonDimmer_2D_1,
        SonDimmer_3D_1, SonDimmer_3D_2, SonDimmerSW_2D_1, SonDimmerSW_3D_1, SonDimmerSW_3D_2}},
      {"isDimmer1D", &DeviceTypeClassify::isDimmer1D, false, 1, {SonDimmer_1D}},
      {"isDimmer2D", &DeviceTypeClassify::isDimmer2D, false, 2, {SonDimmer_2D, SonDimmer_2D_1}},
      {"isDimmer3D",
       &DeviceTypeClassify::isDimmer3D,
       false,
       3,
       {SonDimmer_3D, SonDimmer_3D_1, SonDimmer_3D_2}},
      {"isDimmerSW1D", &DeviceTypeClassify::isDimmerSW1D, false, 1, {SonDimmerSW_1D}},
      {"isDimmerSW2D",
       &DeviceTypeClassify::isDimmerSW2D,
       false,
       2,
       {SonDimmerSW_2D, SonDimmerSW_2D_1}},
      {"isDimmerSW3D",
       &DeviceTypeClassify::isDimmerSW3D,
       false,
       3,
       {SonDimmerSW_3D, SonDimmerSW_3D_1, SonDimmerSW_3D_2}},
      {"isTouchSW1D", &DeviceTypeClassify::isTouchSW1D, false, 1, {SonTouchSW_1D}},
      {"isTouchSW2D", &DeviceTypeClassify::isTouchSW2D, false, 2, {SonTouchSW_2D, SonTouchSW_2D_1}},
      {"isTouchSW3D",
       &DeviceTypeClassify::isTouchSW3D,
       false,
       3,
       {SonTouchSW_3D, SonTouchSW_3D_1, SonTouchSW_3D_2}},
      {"isBoxSW1D", &DeviceTypeClassify::isBoxSW1D, false, 1, {SonBoxSW_1D}},
      {"isBoxSW2D", &DeviceTypeClassify::isBoxSW2D, false, 2, {SonBoxSW_2D, SonBoxSW_2D_1}},
      {"isBoxSW3D",
       &DeviceTypeClassify::isBoxSW3D,
       false,
       3,
       {SonBoxSW_3D, SonBoxSW_3D_1, SonBoxSW_3D_2}},
      {"isCurtainWithoutLocationDevice",
       &DeviceTypeClassify::isCurtainWithoutLocationDevice,
       false,
       2,
       {SonCurtain_1D, SonCurtain_2D}},
      {"isCurtainWithLocationDevice",
       &DeviceTypeClassify::isCurtainWithLocationDevice,
       false,
       1,
       {SonCurtainLoc}},
      {"isTemperatureLampDevice",
       &DeviceTypeClassify::isTemperatureLampDevice,
       false,
       1,
       {SonTempLED}},
      {"isRGBLampDevice", &DeviceTypeClassify::isRGBLampDevice, false, 1, {SonRGBLED}},
      {"isRGBWLampDevice", &DeviceTypeClassify::isRGBWLampDevice, false, 1, {SonRGBWLED}},
      {"isIRDevice", &DeviceTypeClassify::isIRDevice, false, 1, {SonIR}},
      {"isDimmerPowerStatisticsDevice",
       &DeviceTypeClassify::isDimmerPowerStatisticsDevice,
       false,
       1,
       {SonDimmer_4D_E_LMS}},
      {"isSocketPowerStatisticsDevice",
       &DeviceTypeClassify::isSocketPowerStatisticsDevice,
       false,
       1,
       {SonOutlet_1D_E}},
      {"isPowerStatisticsDevice",
       &DeviceTypeClassify::isPowerStatisticsDevice,
       false,
       2,
       {SonDimmer_4D_E_LMS, SonOutlet_1D_E}},
      {"is1SocketDevice",
       &DeviceTypeClassify::is1SocketDevice,
       false,
       34,
       {SonAlarm,
        Son86_1S,
        SonSW_1D,
        SonSW_1S,
        Son86_1S_315_2262_SC,
        SonSW_1S_433_2262,
        SonLight_1S_433_1527_SC,
        SonPlug_1S_433_1527,
        SonLED_1S,
        SonDimmer_1D,
        SonDimmerSW_1D,
        SonTouchSW_1D,
        SonBoxSW_1D,
        SonDimmerPWM_1D,
        SonPlug_1D,
        SonPlug_1Dx2,
        SonCurtain_1D,
        SonTempLED,
        SonRGBLED,
        SonRGBWLED,
        SonOutlet_1D,
        SonIR,
        SonLock,
        SonCamera,
        SonCurtainLoc,
        SonOutlet_1D_E,
        RemoteController,
        SecurityController,
        EntranceGuard,
        InfraredWarning,
        FuelGasWarning,
        Scenepanel_1D,
        EnvMonitor_W,
        EnvMonitorPlus_W}},
      {"is2SocketDevice",
       &DeviceTypeClassify::is2SocketDevice,
       false,
       15,
       {SonSW_2D, SonSW_2S, SonDimmer_2D, SonDimmerSW_2D, SonTouchSW_2D, SonBoxSW_2D,
        SonDimmerPWM_2D, SonPlug_2D, SonPlug_2Dx2, SonCurtain_2D, SonDimmer_2D_1, SonDimmerSW_2D_1,
        SonTouchSW_2D_1, SonBoxSW_2D_1, ScenePanel_2D}},
      {"is3SocketDevice",
       &DeviceTypeClassify::is3SocketDevice,
       false,
       18,
       {MomSon, SonSW_3D, SonSW_3S, SonDimmer_3D, SonDimmerSW_3D, SonTouchSW_3D, SonBoxSW_3D,
        SonDimmerPWM_3D, SonPlug_3D, SonPlug_3Dx2, SonDimmer_3D_1, SonDimmer_3D_2, SonDimmerSW_3D_1,
        SonDimmerSW_3D_2, SonTouchSW_3D_1, SonTouchSW_3D_2, SonBoxSW_3D_1, SonBoxSW_3D_2}},
      {"is4SocketDevice",
       &DeviceTypeClassify::is4SocketDevice,
       false,
       2,
       {SonDimmer_4D_E_LMS, SecurityController}},
      {"isTwoSocketDevice",
       &DeviceTypeClassify::isTwoSocketDevice,
       false,
       4,
       {MomSon, SonPlug_1Dx2, SonPlug_2Dx2, SonPlug_3Dx2}},
  };
}

// Tests the full product of rows and enum entries, so a predicate that wrongly accepts a type is
// caught as well as one that misses a type.
TEST(DeviceTypeClassify, EveryPredicateOverEveryEntry) {
  const auto all = values<DeviceTypeSet>();
  const auto table = memberships();
  // Catches a row lost from the table. It cannot notice a predicate added to the class, so a new
  // one needs its own row and a higher number here.
  ASSERT_EQ(table.size(), 35u);
  for (const auto &row : table) {
    SCOPED_TRACE(row.predicate);
    std::size_t count = 0;
    for (const auto type : all) {
      const bool listed = std::find(row.listed.begin(), row.listed.end(), type) != row.listed.end();
      // The comparison flips the meaning of the list when allExcept is set. MomSon is listed for
      // isGatewayDevice with the flag unset, so true is expected. SonAlarm is listed for
      // isControllableDevice with the flag set, so false is expected, while SonIR is not listed
      // there and gives true.
      const bool expected = listed != row.allExcept;
      // A failure names the device type here and the predicate through the trace, and the loop
      // goes on, so one run shows the mismatches together.
      EXPECT_EQ(row.test(type), expected) << name(type);
      // Counts expected answers, not the predicate's own, so the check after the loop tests the
      // table and not the code.
      count += expected ? 1 : 0;
    }
    // A new enum entry is expected to be true in the allExcept rows without anyone listing it.
    // There the total rises, for example from 60 to 61, and fails until someone decides where the
    // type belongs.
    EXPECT_EQ(count, row.trueCount);
  }
}

} // namespace
} // namespace vaxo
