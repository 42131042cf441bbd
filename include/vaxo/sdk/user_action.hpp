#pragma once

#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/para_structure.hpp>
#include <vaxo/protocol/user_action_para.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace vaxo {

// What one appliance of a user action's device type does. Compared by identity.
struct UserActionAppliancePara {
  ParaStructure para;              // the appliance's parameter word
  std::int32_t applianceIndex = 0; // within the device type
  bool action = false;             // the relay action (true: on) where the relay is driven
};

// One user action stored at the gateway, as a message reports it. Compared by identity.
class UserAction {
public:
  explicit UserAction(const UserActionPara &userActionPara);

  DeviceTypeSet devType = DeviceTypeSet::Unknown;
  std::int32_t actionIndex = 0;
  // One entry per position of the relay mask, ascending; a colour lamp's list ends at its first
  // appliance with a parameter. No list when the relay mask or the parameter mask is empty.
  std::optional<std::vector<UserActionAppliancePara>> applianceParaList;
};

} // namespace vaxo
