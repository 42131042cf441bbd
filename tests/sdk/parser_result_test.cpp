/*
 * Builds decoded contents by hand and checks which views ParserResult derives from them. The
 * serial in the header decides whether there are views at all; after that, a part of the content
 * that is missing leaves its view empty. contentWithAllParts and headerWithSerial supply the
 * input, so a test varies just the header or starts from a bare content.
 */
#include <vaxo/sdk/parser_result.hpp>

#include "support/test_data.hpp"

#include <gtest/gtest.h>

#include <type_traits>

namespace vaxo {
namespace {

// A content with every part, under the given header.
ProtocolContent contentWithAllParts(std::optional<ProtocolContent::BaseContent> base) {
  ProtocolContent content;
  content.baseContent = std::move(base);
  content.outputDevContent.emplace();
  auto &input = content.inputDevContent.emplace();
  input.triggerParaList.emplace(1);
  // The one timer set here sits at index 1, the value installedTimerIndexList must hold later.
  content.timerContent.emplace().timerInstalled = test::boolsAt(2, {1});
  return content;
}

ProtocolContent::BaseContent headerWithSerial(std::optional<std::string> sn) {
  ProtocolContent::BaseContent base;
  base.sn = std::move(sn);
  base.cmd = Cmd::GetAck;
  base.seq = 42;
  // 11 is the raw number of DeviceAmountReachMax, which the view shows as errorCode.
  base.failure = 11;
  return base;
}

TEST(ParserResult, WithoutASerialThereIsNoView) {
  // Two ways to lack a serial: no header at all, and a header whose sn is empty of any value.
  for (const auto &base : {std::optional<ProtocolContent::BaseContent>{},
                           std::optional(headerWithSerial(std::nullopt))}) {
    const ParserResult result(contentWithAllParts(base));
    EXPECT_FALSE(result.baseInfo);
    EXPECT_FALSE(result.controllableDeviceInfo);
    EXPECT_FALSE(result.detectableDeviceInfo);
    EXPECT_FALSE(result.timerInfo);
  }
}

TEST(ParserResult, OneViewPerPartOfTheContent) {
  // The empty serial is a serial.
  const ParserResult result(contentWithAllParts(headerWithSerial("")));
  ASSERT_TRUE(result.baseInfo);
  EXPECT_EQ(result.baseInfo->sn, "");
  EXPECT_EQ(result.baseInfo->seq, 42);
  EXPECT_EQ(result.baseInfo->errorCode, ErrorCode::DeviceAmountReachMax);
  EXPECT_TRUE(result.controllableDeviceInfo);
  ASSERT_TRUE(result.detectableDeviceInfo);
  ASSERT_TRUE(result.detectableDeviceInfo->updatedDetectableApplianceInfoList);
  EXPECT_EQ(result.detectableDeviceInfo->updatedDetectableApplianceInfoList->size(), 1u);
  ASSERT_TRUE(result.timerInfo);
  EXPECT_EQ(result.timerInfo->installedTimerIndexList, (std::vector<std::int32_t>{1}));

  ProtocolContent headerOnly;
  headerOnly.baseContent = headerWithSerial("AB12");
  const ParserResult bare(headerOnly);
  EXPECT_TRUE(bare.baseInfo);
  EXPECT_FALSE(bare.controllableDeviceInfo);
  EXPECT_FALSE(bare.detectableDeviceInfo);
  EXPECT_FALSE(bare.timerInfo);
}

TEST(ParserResult, TheSerialReachesTheTriggers) {
  const ParserResult result(contentWithAllParts(headerWithSerial("AB12")));
  // The trigger entry has no serial of its own in the content; it takes the one in the header.
  EXPECT_EQ(result.detectableDeviceInfo->updatedDetectableApplianceInfoList->front().sn, "AB12");
}

TEST(ParserResult, FrozenResultIsReadOnly) {
  // freezeSelf is called on a temporary, so the reads below also need the shared object to outlive
  // it.
  const auto frozen = ParserResult(contentWithAllParts(headerWithSerial("AB12"))).freezeSelf();
  static_assert(std::is_same_v<decltype(frozen), const std::shared_ptr<const ParserResult>>);
  // The inner parentheses matter: they make decltype give the const lvalue reached through the
  // pointer, not the member's declared type.
  static_assert(!std::is_assignable_v<decltype((frozen->baseInfo->errorCode)), ErrorCode>);
  static_assert(!std::is_assignable_v<decltype((frozen->timerInfo)), std::nullopt_t>);
  ASSERT_TRUE(frozen->baseInfo);
  EXPECT_EQ(frozen->baseInfo->sn, "AB12");
  EXPECT_TRUE(frozen->timerInfo);
}

} // namespace
} // namespace vaxo
