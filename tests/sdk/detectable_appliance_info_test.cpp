/*
 * Checks how a DetectableApplianceInfo is built from one trigger's parameters and two masks of the
 * whole message. Indexes, delay, actions and conditions come from the trigger itself, while status
 * and isEmergency are looked up in the message's masks at the trigger's index. Both sources hold
 * similar lists of states, so several tests fill the one that must not be used with true values to
 * expose a mix-up.
 */
#include <vaxo/sdk/detectable_appliance_info.hpp>

#include "support/test_data.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vaxo {
namespace {

using test::boolsAt;
using Mask = std::optional<std::vector<bool>>;

TEST(DetectableApplianceInfo, TakesTheTriggersFields) {
  TriggerPara t;
  t.inputDeviceIndex = 4;
  t.inputDeviceType = DeviceTypeSet::SecurityController;
  t.triggerIndex = 1;
  t.subIndex = 2;
  t.delay = 30;
  // Makes a mask of 40 entries with three positions set. Position 33 shows that the list is not
  // limited to 32 actions.
  t.userActionMask = boolsAt(40, {0, 3, 33});
  const DetectableApplianceInfo info("AB12", t, std::nullopt, std::nullopt,
                                     FirmwareVersion{1, 2, 3});

  EXPECT_EQ(info.sn, "AB12");
  ASSERT_TRUE(info.fwVersion);
  EXPECT_EQ(info.fwVersion->getString(), "1.2.3");
  EXPECT_EQ(info.devType, DeviceTypeSet::SecurityController);
  EXPECT_EQ(info.deviceIndex, 4);
  EXPECT_EQ(info.applianceIndex, 1);
  EXPECT_EQ(info.subIndex, 2);
  EXPECT_EQ(info.activateDelay, 30);
  EXPECT_EQ(info.bindUserActionIndexList, (std::vector<std::int32_t>{0, 3, 33}));
}

TEST(DetectableApplianceInfo, AnEmptyTriggerGivesNoValues) {
  // Both message masks are true throughout, so falling back to index 0 when the trigger has none
  // would show up as a true status.
  const DetectableApplianceInfo info("AB12", TriggerPara{}, boolsAt(4, {0, 1, 2, 3}),
                                     boolsAt(4, {0, 1, 2, 3}), std::nullopt);
  EXPECT_FALSE(info.fwVersion);
  EXPECT_FALSE(info.devType);
  EXPECT_FALSE(info.deviceIndex);
  EXPECT_FALSE(info.applianceIndex);
  EXPECT_FALSE(info.subIndex);
  EXPECT_FALSE(info.bindUserActionIndexList);
  EXPECT_FALSE(info.bindDetectableApplianceStatusList);
  EXPECT_FALSE(info.defaultActionList);
  EXPECT_EQ(info.activateDelay, 0);
  // Without a trigger index the message's masks name nothing.
  EXPECT_FALSE(info.status);
  EXPECT_FALSE(info.isEmergency);
}

TEST(DetectableApplianceInfo, DefaultActionsSkipBitsThatNameNoEntry) {
  struct Case {
    std::vector<bool> mask;
    std::vector<DefaultAction> expected;
  };
  using enum DefaultAction;
  // The bit position is the raw value of the action: bit 1 is Alarm and bit 4 is PhoneCall, while
  // bits 0 and 5 to 7 match no entry. A mask with no usable bit still gives a list, present but
  // empty.
  const Case cases[] = {
      {boolsAt(8, {0, 1, 4}), {Alarm, PhoneCall}},
      {boolsAt(8, {0, 1, 2, 3, 4, 5, 6, 7}), {Alarm, AppPushNotification, PhoneMessage, PhoneCall}},
      {boolsAt(8, {0, 5}), {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.mask));
    TriggerPara t;
    t.defaultActionMask = c.mask;
    const DetectableApplianceInfo info("AB12", t, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(info.defaultActionList, c.expected);
  }
}

TEST(DetectableApplianceInfo, ConditionsPairTheTriggerMaskWithItsStates) {
  struct Case {
    const char *what;
    Mask triggerMask;
    Mask triggerStatus;
    std::optional<std::vector<DetectableApplianceStatus>> expected;
  };
  // Each set mask bit yields its index and the state at that same index, so mask {1, 2, 3} with
  // states {1, 3} gives true, false, true. A bit past the end of the states is dropped, and
  // without either list the result is absent, not empty.
  const Case cases[] = {
      {"bit 5 lies beyond the states", boolsAt(8, {0, 5}), boolsAt(3, {1, 2}), {{{0, false}}}},
      {"each set bit with its state",
       boolsAt(4, {1, 2, 3}),
       boolsAt(4, {1, 3}),
       {{{1, true}, {2, false}, {3, true}}}},
      {"no states", boolsAt(4, {0}), std::nullopt, std::nullopt},
      {"no mask", std::nullopt, boolsAt(4, {0}), std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TriggerPara t;
    t.triggerMask = c.triggerMask;
    t.triggerStatus = c.triggerStatus;
    // The message-level states must not be used for the conditions.
    const DetectableApplianceInfo info("AB12", t, boolsAt(8, {0, 1, 2, 3, 4, 5, 6, 7}),
                                       std::nullopt, std::nullopt);
    EXPECT_EQ(info.bindDetectableApplianceStatusList, c.expected);
  }
}

TEST(DetectableApplianceInfo, StateAndEmergencyComeFromTheMessagesMasks) {
  struct Case {
    const char *what;
    std::optional<std::int32_t> triggerIndex;
    Mask triggerStatus;
    Mask noDisableTrigger;
    bool status;
    bool isEmergency;
  };
  // An index outside a mask reads as false, as does a missing mask. The row with -1 has all bits
  // set, so an index that was clamped to 0 would be noticed.
  const Case cases[] = {
      {"index 3 inside both lists", 3, boolsAt(4, {3}), boolsAt(4, {}), true, false},
      {"the two lists kept apart", 3, boolsAt(4, {}), boolsAt(4, {3}), false, true},
      {"index 3 beyond three entries", 3, boolsAt(3, {0, 1, 2}), boolsAt(3, {0, 1, 2}), false,
       false},
      {"no lists", 0, std::nullopt, std::nullopt, false, false},
      {"negative index", -1, boolsAt(4, {0, 1, 2, 3}), boolsAt(4, {0, 1, 2, 3}), false, false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TriggerPara t;
    t.triggerIndex = c.triggerIndex;
    // The trigger's own states are for its conditions only.
    t.triggerStatus = boolsAt(4, {0, 1, 2, 3});
    const DetectableApplianceInfo info("AB12", t, c.triggerStatus, c.noDisableTrigger,
                                       std::nullopt);
    EXPECT_EQ(info.status, c.status);
    EXPECT_EQ(info.isEmergency, c.isEmergency);
  }
}

} // namespace
} // namespace vaxo
