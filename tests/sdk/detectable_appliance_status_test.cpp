/*
 * Checks that DetectableApplianceStatus compares, hashes and prints by its two fields. The
 * expected hashes fit 31 times the index plus the status: {2, true} gives 63 and {2, false} gives
 * 62.
 */
#include <vaxo/sdk/detectable_appliance_status.hpp>

#include "support/record_forms.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace vaxo {
namespace {

TEST(DetectableApplianceStatus, ComparesHashesAndPrintsByValue) {
  const DetectableApplianceStatus s{2, true};
  EXPECT_EQ(s, (DetectableApplianceStatus{2, true}));
  EXPECT_FALSE(s == (DetectableApplianceStatus{2, false}));
  EXPECT_FALSE(s == (DetectableApplianceStatus{3, true}));
  EXPECT_EQ(std::hash<DetectableApplianceStatus>{}(s), 63u);
  EXPECT_EQ(std::hash<DetectableApplianceStatus>{}({2, false}), 62u);
  test::expectRecordForms(s, "DetectableApplianceStatus(applianceIndex=2, status=true)");
}

} // namespace
} // namespace vaxo
