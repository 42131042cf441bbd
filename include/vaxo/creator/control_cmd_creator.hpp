#pragma once

#include <vaxo/kit/record.hpp>
#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/factory_id.hpp>
#include <vaxo/protocol/para_structure.hpp>
#include <vaxo/protocol/protocol_version.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vaxo {

// The commands that act on output appliances at once. Each function returns the framed text of
// one command with a freshly drawn sequence number. Arguments are written as given (except that
// ill-formed UTF-8 in the serial becomes U+FFFD): the device type is not checked against the
// command, and indexes are not bounded.
struct ControlCmdCreator {
  ControlCmdCreator() = delete;

  // The command record of "doTrigger".
  struct ActivateTriggerPara {
    std::string sn;
    std::int32_t seq = 0;
    std::int32_t factoryID = 0;
    std::string cmd;
    std::int32_t triggerIndex = 0;
    VAXO_VALUE_RECORD(ActivateTriggerPara, sn, seq, factoryID, cmd, triggerIndex)
  };

  // `action` true switches on, false off.
  static std::string controlApplianceOnOff(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                           std::int32_t applianceIndex, bool action,
                                           FactoryID factoryID, ProtocolVersion protocolVersion);

  static std::string controlApplianceGroupOnOff(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                                const std::vector<std::int32_t> &applianceIndexList,
                                                bool action, FactoryID factoryID,
                                                ProtocolVersion protocolVersion);

  // Switches the appliance on at `brightPercent`, clamped to 0..100.
  static std::string brightAdjust(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                  std::int32_t applianceIndex, std::int32_t brightPercent,
                                  FactoryID factoryID, ProtocolVersion protocolVersion);

  // Switches a colour-temperature lamp on; both percentages are clamped to 0..100.
  static std::string temperatureParaAdjust(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                           std::int32_t applianceIndex, std::int32_t brightPercent,
                                           std::int32_t temperaturePercent, FactoryID factoryID,
                                           ProtocolVersion protocolVersion);

  // Switches a colour lamp on with the colour word as it is.
  static std::string rgbwParaAdjust(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                    std::int32_t applianceIndex, const ParaStructure &para,
                                    FactoryID factoryID, ProtocolVersion protocolVersion);

  static std::string irControl(std::string_view sn, DeviceTypeSet deviceTypeSet,
                               std::int32_t applianceIndex, ParaStructure::IrCmd irCmd,
                               std::int32_t irIndex, FactoryID factoryID,
                               ProtocolVersion protocolVersion);

  static std::string curtainControl(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                    std::int32_t applianceIndex,
                                    ParaStructure::CurtainAction curtainAction, FactoryID factoryID,
                                    ProtocolVersion protocolVersion);

  // A position 0..100 or one of the command codes of ParaStructure::CurtainWithLocAction; any
  // other word above 100 goes out as 100.
  static std::string curtainWithLocationControl(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                                std::int32_t applianceIndex,
                                                const ParaStructure &para, FactoryID factoryID,
                                                ProtocolVersion protocolVersion);

  static std::string activateTrigger(std::string_view sn, std::int32_t triggerIndex,
                                     FactoryID factoryID, ProtocolVersion protocolVersion);
};

} // namespace vaxo
