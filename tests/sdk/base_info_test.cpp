#include <vaxo/sdk/base_info.hpp>

#include <gtest/gtest.h>

namespace vaxo {
namespace {

TEST(BaseInfo, TakesTheHeaderFields) {
  ProtocolContent::BaseContent base;
  base.sn = "AB12";
  base.cmd = Cmd::GetAck;
  base.seq = -5'000'000'000;
  base.fwVersion = FirmwareVersion{1, 4, 2};
  base.confVer = 3;
  const BaseInfo info(base);
  EXPECT_EQ(info.sn, "AB12");
  EXPECT_EQ(info.cmd, Cmd::GetAck);
  EXPECT_EQ(info.seq, -5'000'000'000);
  ASSERT_TRUE(info.fwVersion);
  EXPECT_EQ(info.fwVersion->getString(), "1.4.2");

  const BaseInfo none(ProtocolContent::BaseContent{});
  EXPECT_FALSE(none.sn || none.cmd || none.seq || none.fwVersion);
}

// An unnamed failure reads as NoError, as an app written against the named codes expects; the
// raw code tells it apart from no failure at all.
TEST(BaseInfo, FailureCodes) {
  struct Case {
    std::optional<std::int32_t> failure;
    ErrorCode errorCode;
  };
  const Case cases[] = {
      {11, ErrorCode::DeviceAmountReachMax},
      {2, ErrorCode::TimerNotExist},
      {1, ErrorCode::TimerReachMax},
      {0, ErrorCode::NoError},
      {3, ErrorCode::NoError},
      {-1, ErrorCode::NoError},
      {std::nullopt, ErrorCode::NoError},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.failure));
    ProtocolContent::BaseContent base;
    base.failure = c.failure;
    const BaseInfo info(base);
    EXPECT_EQ(info.errorCode, c.errorCode);
    EXPECT_EQ(info.failure, c.failure);
  }
}

} // namespace
} // namespace vaxo
