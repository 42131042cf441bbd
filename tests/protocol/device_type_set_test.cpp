/*
 * Pins the device type enum to its wire texts. One test passes the 71 pairs of enumerator name and
 * wire text to the shared table helper. The other calls fromRaw directly, to show which texts are
 * found and which near misses give an empty optional.
 */
#include <vaxo/protocol/device_type_set.hpp>

#include "support/enum_table.hpp"

#include <gtest/gtest.h>

namespace vaxo {
namespace {

// The wire text is the enumerator name with its first letter in lower case, with one exception:
// MomSon is written mom_son. Deriving texts by that rule instead of keeping them in a table would
// therefore break this type.
TEST(DeviceTypeSet, Table) {
  test::expectEnumTable<DeviceTypeSet>({
      {"Unknown", "unknown"},
      {"MomSon", "mom_son"},
      {"SonAlarm", "sonAlarm"},
      {"Son86_1S", "son86_1S"},
      {"SonSW_1D", "sonSW_1D"},
      {"SonSW_1S", "sonSW_1S"},
      {"SonSW_2D", "sonSW_2D"},
      {"SonSW_2S", "sonSW_2S"},
      {"SonSW_3D", "sonSW_3D"},
      {"SonSW_3S", "sonSW_3S"},
      {"Son86_1S_315_2262_SC", "son86_1S_315_2262_SC"},
      {"SonSW_1S_433_2262", "sonSW_1S_433_2262"},
      {"SonLight_1S_433_1527_SC", "sonLight_1S_433_1527_SC"},
      {"SonPlug_1S_433_1527", "sonPlug_1S_433_1527"},
      {"SonLED_1S", "sonLED_1S"},
      {"SonDimmer_1D", "sonDimmer_1D"},
      {"SonDimmer_2D", "sonDimmer_2D"},
      {"SonDimmer_3D", "sonDimmer_3D"},
      {"SonDimmerSW_1D", "sonDimmerSW_1D"},
      {"SonDimmerSW_2D", "sonDimmerSW_2D"},
      {"SonDimmerSW_3D", "sonDimmerSW_3D"},
      {"SonTouchSW_1D", "sonTouchSW_1D"},
      {"SonTouchSW_2D", "sonTouchSW_2D"},
      {"SonTouchSW_3D", "sonTouchSW_3D"},
      {"SonBoxSW_1D", "sonBoxSW_1D"},
      {"SonBoxSW_2D", "sonBoxSW_2D"},
      {"SonBoxSW_3D", "sonBoxSW_3D"},
      {"SonDimmerPWM_1D", "sonDimmerPWM_1D"},
      {"SonDimmerPWM_2D", "sonDimmerPWM_2D"},
      {"SonDimmerPWM_3D", "sonDimmerPWM_3D"},
      {"SonPlug_1D", "sonPlug_1D"},
      {"SonPlug_2D", "sonPlug_2D"},
      {"SonPlug_3D", "sonPlug_3D"},
      {"SonPlug_1Dx2", "sonPlug_1Dx2"},
      {"SonPlug_2Dx2", "sonPlug_2Dx2"},
      {"SonPlug_3Dx2", "sonPlug_3Dx2"},
      {"SonCurtain_1D", "sonCurtain_1D"},
      {"SonCurtain_2D", "sonCurtain_2D"},
      {"SonTempLED", "sonTempLED"},
      {"SonRGBLED", "sonRGBLED"},
      {"SonRGBWLED", "sonRGBWLED"},
      {"SonOutlet_1D", "sonOutlet_1D"},
      {"SonIR", "sonIR"},
      {"SonLock", "sonLock"},
      {"SonCamera", "sonCamera"},
      {"SonCurtainLoc", "sonCurtainLoc"},
      {"SonDimmer_4D_E_LMS", "sonDimmer_4D_E_LMS"},
      {"SonOutlet_1D_E", "sonOutlet_1D_E"},
      {"SonDimmer_2D_1", "sonDimmer_2D_1"},
      {"SonDimmer_3D_1", "sonDimmer_3D_1"},
      {"SonDimmer_3D_2", "sonDimmer_3D_2"},
      {"SonDimmerSW_2D_1", "sonDimmerSW_2D_1"},
      {"SonDimmerSW_3D_1", "sonDimmerSW_3D_1"},
      {"SonDimmerSW_3D_2", "sonDimmerSW_3D_2"},
      {"SonTouchSW_2D_1", "sonTouchSW_2D_1"},
      {"SonTouchSW_3D_1", "sonTouchSW_3D_1"},
      {"SonTouchSW_3D_2", "sonTouchSW_3D_2"},
      {"SonBoxSW_2D_1", "sonBoxSW_2D_1"},
      {"SonBoxSW_3D_1", "sonBoxSW_3D_1"},
      {"SonBoxSW_3D_2", "sonBoxSW_3D_2"},
      {"RemoteController", "remoteController"},
      {"SecurityController", "securityController"},
      {"EntranceGuard", "entranceGuard"},
      {"InfraredWarning", "infraredWarning"},
      {"FuelGasWarning", "fuelGasWarning"},
      {"ScenePanel_2D", "scenePanel_2D"},
      {"ScenePanel_6D", "scenePanel_6D"},
      {"ScenePanel_3D", "scenePanel_3D"},
      {"Scenepanel_1D", "scenepanel_1D"},
      {"EnvMonitor_W", "envMonitor_W"},
      {"EnvMonitorPlus_W", "envMonitorPlus_W"},
  });
}

// Matching is by exact text, with no case folding and no trimming.
TEST(DeviceTypeSet, LookupIsExact) {
  EXPECT_EQ(fromRaw<DeviceTypeSet>("mom_son"), DeviceTypeSet::MomSon);
  // This type has a small p in panel, in the enumerator as well as on the wire, unlike the other
  // three scene panels. Correcting the spelling to match them would stop the type from being
  // recognised.
  EXPECT_EQ(fromRaw<DeviceTypeSet>("scenepanel_1D"), DeviceTypeSet::Scenepanel_1D);
  // The text unknown names a real entry, so it gives a value. An unrecognised text gives an empty
  // optional instead, and callers have to handle the two separately.
  EXPECT_EQ(fromRaw<DeviceTypeSet>("unknown"), DeviceTypeSet::Unknown);
  // The misses include the enumerator name MomSon, the form momSon that the usual rule would
  // produce, the scene panel with a capital P, a wrong case at the start and at the end of a name,
  // empty text, and blanks on either side.
  for (const char *miss : {"MomSon", "momSon", "Mom_son", "scenePanel_1D", "sondimmer_2D",
                           "sonDimmer_2d", "", " sonIR", "sonIR "}) {
    SCOPED_TRACE(miss);
    EXPECT_EQ(fromRaw<DeviceTypeSet>(miss), std::nullopt);
  }
}

} // namespace
} // namespace vaxo
