/*
 * Turns a setting for one appliance into the framed text of a Set command. The setters with a
 * single number share oneValueSetting, which pairs a mask naming the appliance with a one-element
 * list; gateway relays and lamp colours have layouts of their own. Percentages and speeds outside
 * their range are clamped, not refused, so the caller gets a command and no error.
 */
#include <vaxo/creator/config_cmd_creator.hpp>

#include "creator/command_frame.hpp"
#include "kit/low_bits.hpp"

#include <vaxo/kit/hex_tool_kit.hpp>

#include <algorithm>
#include <vector>

namespace vaxo {
namespace {

using detail::CommandFrame;
using Key = ProtocolKey;

// The gateway's own relays are 0 to 2; it has no channel for a higher index.
constexpr std::int32_t kLastGatewayRelay = 2;

// Bounds for the clamping below: a percentage of 140 goes out as 100, a speed of 0 as 1 and a
// speed of 20 as 15.
constexpr std::int32_t kPercentMax = 100;
constexpr std::int32_t kSlowestSpeed = 1;
constexpr std::int32_t kFastestSpeed = 15;

// The "onOffStatus" text that sets one relay channel: the state's two bits at channel
// `applianceIndex`, in 32-bit signed arithmetic with the shift count taken modulo 32, the result
// widened with its sign. Relays 0 to 2 get their own bits; a negative index wraps to a high
// channel, and the sign of bit 31 can then fill bits 32 to 63.
std::string gatewayChannelText(std::int32_t applianceIndex, OnOffStatus onOffStatus) {
  // Doubling in unsigned arithmetic keeps a negative index well defined: -1 wraps to 2^32 - 2,
  // which modulo 32 gives shift 30, while relay 2 gives shift 4. The modulo also keeps the shift
  // below the width of the word; a larger one would be undefined.
  const std::uint32_t shift = (static_cast<std::uint32_t>(applianceIndex) * 2u) % 32u;
  const std::int32_t bits32 = detail::low32(static_cast<std::uint32_t>(raw(onOffStatus)) << shift);
  // The step through std::int64_t is what copies the sign: 0x80000000 becomes 0xFFFFFFFF80000000.
  // Widening the unsigned word directly would leave the upper half zero.
  const auto bits64 = static_cast<std::uint64_t>(static_cast<std::int64_t>(bits32));
  return HexToolKit::boolListToHexString(HexToolKit::longToBoolList(bits64, 0));
}

// A setting sent as "confMask" and a one-element list under its own key.
std::string oneValueSetting(std::string_view sn, DeviceTypeSet deviceTypeSet,
                            std::int32_t applianceIndex, Key key, std::int32_t value,
                            FactoryID factoryID, ProtocolVersion protocolVersion) {
  // The value is written as given, so a setter whose number has a range clamps it before calling.
  return CommandFrame(sn, Cmd::Set, factoryID, protocolVersion)
      .applianceCommand(deviceTypeSet,
                        {{Key::ConfMask, HexToolKit::indexToHexString(applianceIndex)},
                         {key, std::vector<std::int32_t>{value}}});
}

} // namespace

std::string
ConfigCmdCreator::modifyApplianceOnOffStatus(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                             std::int32_t applianceIndex, OnOffStatus onOffStatus,
                                             FactoryID factoryID, ProtocolVersion protocolVersion) {
  // Other types send the state as a plain number under PowerOnStatus; MomSon needs it as bits at
  // the relay's position, together with a relay mask.
  if (deviceTypeSet != DeviceTypeSet::MomSon) {
    return oneValueSetting(sn, deviceTypeSet, applianceIndex, Key::PowerOnStatus, raw(onOffStatus),
                           factoryID, protocolVersion);
  }
  const CommandFrame frame(sn, Cmd::Set, factoryID, protocolVersion);
  // An index above 2 still yields a complete command, with an empty object under the device type.
  // A negative index passes this test and wraps in gatewayChannelText.
  if (applianceIndex > kLastGatewayRelay) {
    return frame.applianceCommand(deviceTypeSet, {});
  }
  return frame.applianceCommand(
      deviceTypeSet, {{Key::OnOffStatus, gatewayChannelText(applianceIndex, onOffStatus)},
                      {Key::OnOffRlyMask, HexToolKit::indexToHexString(applianceIndex)}});
}

std::string ConfigCmdCreator::setMinBrightPercent(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                                  std::int32_t applianceIndex,
                                                  std::int32_t minBrightPercent,
                                                  FactoryID factoryID,
                                                  ProtocolVersion protocolVersion) {
  return oneValueSetting(sn, deviceTypeSet, applianceIndex, Key::MinBrightPercent,
                         std::clamp(minBrightPercent, 0, kPercentMax), factoryID, protocolVersion);
}

std::string ConfigCmdCreator::setTurnOnBrightPercent(
    std::string_view sn, DeviceTypeSet deviceTypeSet, std::int32_t applianceIndex,
    std::int32_t turnOnBrightPercent, FactoryID factoryID, ProtocolVersion protocolVersion) {
  return oneValueSetting(sn, deviceTypeSet, applianceIndex, Key::TurnOnBrightPercent,
                         std::clamp(turnOnBrightPercent, 0, kPercentMax), factoryID,
                         protocolVersion);
}

std::string ConfigCmdCreator::setRGBWTurnOnColor(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                                 std::int32_t applianceIndex,
                                                 const ParaStructure &para, FactoryID factoryID,
                                                 ProtocolVersion protocolVersion) {
  using Channel = ParaStructure::RgbwType;
  // Nothing in the text names the channels, so position alone tells them apart: red, green, blue,
  // bright, then white where there is one. Keep this order. The values go out as getColor returns
  // them, without clamping.
  std::vector<std::uint64_t> bytes = {para.getColor(Channel::Red), para.getColor(Channel::Green),
                                      para.getColor(Channel::Blue), para.getColor(Channel::Bright)};
  // Only the RGBW lamp has a white channel.
  if (deviceTypeSet == DeviceTypeSet::SonRGBWLED) {
    bytes.push_back(para.getColor(Channel::W));
  }
  // The key is the one setTurnOnBrightPercent uses, but the list holds four or five numbers here
  // instead of one.
  return CommandFrame(sn, Cmd::Set, factoryID, protocolVersion)
      .applianceCommand(deviceTypeSet,
                        {{Key::ConfMask, HexToolKit::indexToHexString(applianceIndex)},
                         {Key::TurnOnBrightPercent, bytes}});
}

std::string
ConfigCmdCreator::setOnOffBrightAdjustSpeed(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                            std::int32_t applianceIndex, std::int32_t adjustSpeed,
                                            FactoryID factoryID, ProtocolVersion protocolVersion) {
  return oneValueSetting(sn, deviceTypeSet, applianceIndex, Key::OnOffBrightAdjSpeed,
                         std::clamp(adjustSpeed, kSlowestSpeed, kFastestSpeed), factoryID,
                         protocolVersion);
}

} // namespace vaxo
