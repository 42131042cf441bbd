/*
 * Checks how a DetectableDeviceInfo is built from the input part of a message. Installation masks
 * become lists of indexes, and the reported triggers and user actions become one result each, in
 * the order reported. The message's version and state masks are handed on to every trigger's
 * result. Throughout, an absent input gives an absent field and an empty input gives an empty
 * list.
 */
#include <vaxo/sdk/detectable_device_info.hpp>

#include "support/test_data.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace vaxo {
namespace {

using test::boolsAt;
using Indexes = std::optional<std::vector<std::int32_t>>;

TEST(DetectableDeviceInfo, AnEmptyPartGivesNoFields) {
  const DetectableDeviceInfo info("AB12", ProtocolContent::InputDevContent{});
  EXPECT_FALSE(info.installedDetectableApplianceIndexList);
  EXPECT_FALSE(info.updatedDetectableApplianceInfoList);
  EXPECT_FALSE(info.installedUserActionIndexList);
  EXPECT_FALSE(info.updatedUserActionList);
}

TEST(DetectableDeviceInfo, InstalledMasksBecomeAscendingIndexes) {
  struct Case {
    std::vector<bool> mask;
    std::vector<std::int32_t> expected;
  };
  // The last row names its positions out of order; the result still ascends because it follows the
  // mask from front to back.
  const Case cases[] = {
      {{true, false, true}, {0, 2}},
      {boolsAt(8, {}), {}},
      {{}, {}},
      {boolsAt(36, {35, 1}), {1, 35}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.mask));
    ProtocolContent::InputDevContent content;
    content.triggerInstalled = c.mask;
    // Shifted by one, so that reading the wrong mask shows.
    content.actionInstalled = c.mask;
    // Putting false in front moves every set position up by one: {true, false, true} gives the
    // triggers 0 and 2 but the actions 1 and 3.
    content.actionInstalled->insert(content.actionInstalled->begin(), false);
    std::vector<std::int32_t> actions = c.expected;
    for (auto &a : actions) {
      ++a;
    }
    const DetectableDeviceInfo info("AB12", content);
    // Wrapping the expected list in an optional makes the rows with no set bit demand a list that
    // is present and empty.
    EXPECT_EQ(info.installedDetectableApplianceIndexList, Indexes(c.expected));
    EXPECT_EQ(info.installedUserActionIndexList, Indexes(actions));
  }
}

TEST(DetectableDeviceInfo, OneResultPerReportedTriggerAndAction) {
  ProtocolContent::InputDevContent content;
  content.triggerStatus = boolsAt(3, {1});
  content.noDisableTrigger = boolsAt(3, {2});
  content.ver.emplace().initialFromString("2.0.7");
  content.triggerParaList.emplace(3);
  // The trigger indexes run backwards, 2, 1, 0, so that list position and trigger index differ for
  // the first and last entry.
  for (std::int32_t i = 0; i < 3; ++i) {
    (*content.triggerParaList)[static_cast<std::size_t>(i)].triggerIndex = 2 - i;
  }
  content.userActionParaList.emplace(2);
  (*content.userActionParaList)[0].actionIndex = 9;
  (*content.userActionParaList)[1].actionIndex = 4;

  const DetectableDeviceInfo info("AB12", content);
  ASSERT_TRUE(info.updatedDetectableApplianceInfoList);
  const auto &triggers = *info.updatedDetectableApplianceInfoList;
  ASSERT_EQ(triggers.size(), 3u);
  // The states follow the trigger index and not the list position. The first result has index 2
  // and is the emergency one because bit 2 of noDisableTrigger is set; the status bit 1 belongs to
  // the middle one.
  const struct {
    std::int32_t index;
    bool status;
    bool isEmergency;
  } expected[] = {{2, false, true}, {1, true, false}, {0, false, false}};
  for (std::size_t i = 0; i < triggers.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(triggers[i].sn, "AB12");
    ASSERT_TRUE(triggers[i].fwVersion);
    EXPECT_EQ(triggers[i].fwVersion->getString(), "2.0.7");
    EXPECT_EQ(triggers[i].applianceIndex, expected[i].index);
    EXPECT_EQ(triggers[i].status, expected[i].status);
    EXPECT_EQ(triggers[i].isEmergency, expected[i].isEmergency);
  }
  ASSERT_TRUE(info.updatedUserActionList);
  ASSERT_EQ(info.updatedUserActionList->size(), 2u);
  // The actions keep the reported order, 9 before 4, and are not sorted by index.
  EXPECT_EQ((*info.updatedUserActionList)[0].actionIndex, 9);
  EXPECT_EQ((*info.updatedUserActionList)[1].actionIndex, 4);
}

TEST(DetectableDeviceInfo, EmptyReportedListsStayEmpty) {
  ProtocolContent::InputDevContent content;
  // emplace() makes the list present with no elements, which must not be treated like a list that
  // was never reported.
  content.triggerParaList.emplace();
  content.userActionParaList.emplace();
  const DetectableDeviceInfo info("AB12", content);
  ASSERT_TRUE(info.updatedDetectableApplianceInfoList);
  EXPECT_TRUE(info.updatedDetectableApplianceInfoList->empty());
  ASSERT_TRUE(info.updatedUserActionList);
  EXPECT_TRUE(info.updatedUserActionList->empty());
}

} // namespace
} // namespace vaxo
