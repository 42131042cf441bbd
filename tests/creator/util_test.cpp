/*
 * Checks the helpers that the command creators share: framing a command between $$$ and ###,
 * drawing sequence numbers, and relating appliances to devices. Version 2 framing encrypts the
 * command into an envelope and needs the configured secrets, while the other versions tested send
 * the text as it is. The sequence numbers are tested twice, through the public call against the
 * real clock and through the internal function at fixed times, where the edges of the range can be
 * reached.
 */
#include <vaxo/creator/util.hpp>

#include "creator/util_internal.hpp"
#include "support/test_secrets.hpp"

#include <boost/system/system_error.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>

namespace vaxo {
namespace {

constexpr std::string_view kCommand =
    R"({"sn":"ABCDEF123456","seq":123456,"factoryID":123456,"cmd":"get"})";
// The envelope of kCommand under the test fixed piece, computed outside the library.
constexpr std::string_view kEnvelope =
    R"({"sn":"ABCDEF123456","seq":123456,"protocolVersion":2,"cmdType":3,"l1Data":"VI6+ncjerarYzC3QzKE4k7bE/midAREiBQJBPOdngknIN2g7N2X6SAaTm6RPXEJmwHVozSa8CUAk7Wabx5eTaC4="})";

TEST(UtilEncode, FramesTheBody) {
  struct Case {
    const char *what;
    std::string cmdRaw;
    ProtocolVersion version;
    std::string framed;
  };
  const std::string command(kCommand);
  const std::string unknown = R"({"sn":"SN0001","seq":1,"cmd":"notACommand"})";
  // Plain versions don't look into the text: it may be empty, or not JSON, or hold the end mark
  // itself. Version 2 does look, and sends an object without sn or with an unknown cmd unencrypted
  // in the frame.
  const Case cases[] = {
      {"empty text V0", "", ProtocolVersion::V0, "$$$###"},
      {"empty object V2 has no sn", "{}", ProtocolVersion::V2, "$$${}###"},
      {"complete command V2", command, ProtocolVersion::V2, "$$$" + std::string(kEnvelope) + "###"},
      {"complete command V0", command, ProtocolVersion::V0, "$$$" + command + "###"},
      {"complete command V1", command, ProtocolVersion::V1, "$$$" + command + "###"},
      {"complete command V3 (no L2 here)", command, ProtocolVersion::V3, "$$$" + command + "###"},
      {"unknown cmd V2 goes out plain", unknown, ProtocolVersion::V2, "$$$" + unknown + "###"},
      {"not JSON V1", "not json ###", ProtocolVersion::V1, "$$$not json ######"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Util::encode(c.cmdRaw, c.version), c.framed);
  }
}

TEST(UtilEncode, V2RaisesInsteadOfSendingPlainText) {
  // Text that can't be parsed and an sn of the wrong type raise different exceptions; neither
  // falls back to the plain frame, unlike the object without sn above.
  EXPECT_THROW(Util::encode("not json", ProtocolVersion::V2), boost::system::system_error);
  EXPECT_THROW(Util::encode(R"({"sn":1,"seq":1,"cmd":"get"})", ProtocolVersion::V2),
               std::invalid_argument);
  SecretSettings none;
  // From here to the end of the test no secrets are set, so the checks that need the normal ones
  // have to stand before this line.
  const test::ScopedSecrets scope(none);
  EXPECT_THROW(Util::encode(kCommand, ProtocolVersion::V2), std::logic_error);
  // With secrets this object goes out plain, so the error shows that missing secrets are noticed
  // before the content decides.
  EXPECT_THROW(Util::encode("{}", ProtocolVersion::V2), std::logic_error);
  EXPECT_EQ(Util::encode(kCommand, ProtocolVersion::V1), "$$$" + std::string(kCommand) + "###");
}

TEST(UtilRandomSeq, StaysBelowTheClockBound) {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  using std::chrono::system_clock;
  // The bound is the clock's milliseconds modulo 10^9. It grows with time and drops back to 0
  // about every eleven and a half days.
  const auto boundNow = [] {
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() %
           1'000'000'000;
  };
  for (int i = 0; i < 10'000; ++i) {
    const std::int64_t before = boundNow();
    const std::int32_t seq = Util::randomSeq();
    const std::int64_t after = boundNow();
    ASSERT_GE(seq, 0);
    ASSERT_LT(seq, 1'000'000'000);
    // The draw lies below the bound of its own moment, which is at most the later reading unless
    // the bound dropped to 0 in between; then only the fixed limits above apply.
    if (after >= before) { // no turn of the bound during the draw
      ASSERT_LT(seq, after);
    }
  }
}

TEST(UtilRandomSeq, EmptyRangeGivesZeroAndOtherwiseDrawsUniformly) {
  // The bound is 0 once in every 10^9 ms; a draw from the empty range must not fail.
  for (const std::int64_t t : {std::int64_t{0}, std::int64_t{1'000'000'000},
                               std::int64_t{1'718'000'000'000}, std::int64_t{-1}}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(detail::randomSeqAt(t), 0);
  }
  EXPECT_EQ(detail::randomSeqAt(1'000'000'001), 0); // range {0}

  std::set<std::int32_t> seen;
  for (int i = 0; i < 2'000; ++i) {
    // The remainder is 4, so the draw is from 0 to 3. Over 2000 draws the chance of missing one of
    // the four values is negligible, so the set must hold them all.
    const std::int32_t seq = detail::randomSeqAt(1'718'000'000'000 + 4);
    ASSERT_GE(seq, 0);
    ASSERT_LT(seq, 4);
    seen.insert(seq);
  }
  EXPECT_EQ(seen.size(), 4u);
  // The largest possible bound, 999999999, is itself excluded from the draw.
  const std::int32_t top = detail::randomSeqAt(1'718'999'999'999);
  EXPECT_GE(top, 0);
  EXPECT_LT(top, 999'999'999);
}

TEST(UtilApplianceCounts, CountAndDeviceIndex) {
  struct Case {
    DeviceTypeSet type;
    std::int32_t amount;
  };
  const Case amounts[] = {
      {DeviceTypeSet::MomSon, 3},
      {DeviceTypeSet::Unknown, 1},
      {DeviceTypeSet::SonSW_1D, 1},
      {DeviceTypeSet::SonSW_2D, 2},
      {DeviceTypeSet::SonPlug_3D, 3},
      {DeviceTypeSet::SonDimmer_4D_E_LMS, 4},
      // Also a one-appliance type: the larger count decides.
      {DeviceTypeSet::SecurityController, 4},
  };
  for (const auto &c : amounts) {
    SCOPED_TRACE(name(c.type));
    EXPECT_EQ(Util::getApplianceAmount(c.type), c.amount);
  }

  struct IndexCase {
    DeviceTypeSet type;
    std::int32_t applianceIndex;
    std::int32_t deviceIndex;
  };
  // The device index is the appliance index divided by the type's count and cut toward zero: with
  // three appliances, -1 and -2 give 0 and -3 gives -1. A count of one returns the index
  // unchanged, and the smallest 32-bit value passes through the division without overflow.
  const IndexCase indexes[] = {
      {DeviceTypeSet::MomSon, 0, 0},
      {DeviceTypeSet::MomSon, 2, 0},
      {DeviceTypeSet::MomSon, 3, 1},
      {DeviceTypeSet::MomSon, -1, 0},
      {DeviceTypeSet::MomSon, -2, 0},
      {DeviceTypeSet::MomSon, -3, -1},
      {DeviceTypeSet::Unknown, 17, 17},
      {DeviceTypeSet::Unknown, -4, -4},
      {DeviceTypeSet::SonDimmer_4D_E_LMS, 3, 0},
      {DeviceTypeSet::SonDimmer_4D_E_LMS, 4, 1},
      {DeviceTypeSet::SonDimmer_4D_E_LMS, 7, 1},
      {DeviceTypeSet::SonSW_2D, std::numeric_limits<std::int32_t>::min(), -1073741824},
      {DeviceTypeSet::Unknown, std::numeric_limits<std::int32_t>::min(),
       std::numeric_limits<std::int32_t>::min()},
  };
  for (const auto &c : indexes) {
    SCOPED_TRACE(std::string(name(c.type)) + " " + std::to_string(c.applianceIndex));
    EXPECT_EQ(Util::getDeviceIndex(c.type, c.applianceIndex), c.deviceIndex);
  }
}

} // namespace
} // namespace vaxo
