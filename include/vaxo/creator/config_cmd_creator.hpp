#pragma once

#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/factory_id.hpp>
#include <vaxo/protocol/on_off_status.hpp>
#include <vaxo/protocol/para_structure.hpp>
#include <vaxo/protocol/protocol_version.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace vaxo {

// The commands that change a setting an appliance keeps: its power-on state, minimum and
// turn-on brightness, turn-on colour, and the speed of its brightness change. Each function
// returns the framed text of one command with a freshly drawn sequence number. Arguments are
// written as given (except that ill-formed UTF-8 in the serial becomes U+FFFD) and limited only
// where a function says so: the device type is not checked against the setting, and indexes are
// not bounded.
struct ConfigCmdCreator {
  ConfigCmdCreator() = delete;

  // The gateway's own relays (MomSon) take the state as a 2-bit channel in "onOffStatus" for
  // relays 0 to 2 (a negative index too) and get an empty payload for index 3 and above; every
  // other type takes it in "powerOnStatus".
  static std::string modifyApplianceOnOffStatus(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                                std::int32_t applianceIndex,
                                                OnOffStatus onOffStatus, FactoryID factoryID,
                                                ProtocolVersion protocolVersion);

  // `minBrightPercent` clamped to 0..100.
  static std::string setMinBrightPercent(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                         std::int32_t applianceIndex, std::int32_t minBrightPercent,
                                         FactoryID factoryID, ProtocolVersion protocolVersion);

  // `turnOnBrightPercent` clamped to 0..100.
  static std::string setTurnOnBrightPercent(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                            std::int32_t applianceIndex,
                                            std::int32_t turnOnBrightPercent, FactoryID factoryID,
                                            ProtocolVersion protocolVersion);

  // Sends the Red, Green, Blue and Bright bytes of the word, and the W byte only for an RGBW lamp
  // (SonRGBWLED); bytes 5 to 7 are never sent.
  static std::string setRGBWTurnOnColor(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                        std::int32_t applianceIndex, const ParaStructure &para,
                                        FactoryID factoryID, ProtocolVersion protocolVersion);

  // `adjustSpeed` clamped to 1..15.
  static std::string setOnOffBrightAdjustSpeed(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                               std::int32_t applianceIndex,
                                               std::int32_t adjustSpeed, FactoryID factoryID,
                                               ProtocolVersion protocolVersion);
};

} // namespace vaxo
