#include <vaxo/vaxo.hpp>

#include <iostream>
#include <string>

int main() {
  std::cout << "protocol version " << vaxo::ProtocolVersion::V2 << " = "
            << vaxo::raw(vaxo::ProtocolVersion::V2) << "\n";

  // The L1 envelope of V2 needs the key piece shared with the gateway; an app supplies the real
  // one, this value is for the example only.
  vaxo::SecretSettings secrets;
  secrets.L1_KEY_FIX_PART = "demo5";
  vaxo::configureSecrets(secrets);

  // Switch on appliance 1 of the gateway's own relays, once as plain JSON and once enveloped.
  for (const auto version : {vaxo::ProtocolVersion::V1, vaxo::ProtocolVersion::V2}) {
    const std::string command = vaxo::ControlCmdCreator::controlApplianceOnOff(
        "GW-00012345", vaxo::DeviceTypeSet::MomSon, 1, true, vaxo::FactoryID::TAVORA_NEUTRAL,
        version);
    std::cout << version << " on/off: " << command << "\n";
  }
  return 0;
}
