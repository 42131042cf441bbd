#include <vaxo/vaxo.hpp>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <iostream>
#include <string>
#include <string_view>

namespace {

void showDeviceType(vaxo::DeviceTypeSet type) {
  const auto wire = vaxo::raw(type);
  std::cout << "device type " << type << ": wire string \"" << wire << "\", code "
            << vaxo::DeviceTypeUtil::findDeviceTypeNumber(wire).value_or(0) << "\n";
}

} // namespace

int main() {
  std::cout << "protocol version " << vaxo::ProtocolVersion::V2 << " = "
            << vaxo::raw(vaxo::ProtocolVersion::V2) << "\n";

  showDeviceType(vaxo::DeviceTypeSet::SonDimmer_2D);
  showDeviceType(vaxo::DeviceTypeSet::MomSon);
  if (const auto wire = vaxo::DeviceTypeUtil::findDeviceTypeString(207)) {
    std::cout << "code 207 is device type " << *vaxo::fromRaw<vaxo::DeviceTypeSet>(*wire) << "\n";
  }

  // Appliances 0 and 5 of a device, as the mask a command carries and back.
  const auto mask = vaxo::HexToolKit::indexListToHexString({0, 5});
  std::cout << "appliances 0 and 5: mask \"" << mask << "\"\n";
  if (const auto bits = vaxo::HexToolKit::hexStringToBoolList(mask, 8)) {
    std::cout << "mask \"" << mask << "\": bits " << vaxo::HexToolKit::boolListToBitString(*bits)
              << ", word " << vaxo::HexToolKit::boolListToLong(*bits) << "\n";
  }

  // The secrets are the app's own settings, shared with its gateway; these are example values.
  vaxo::SecretSettings secrets;
  secrets.L1_KEY_FIX_PART = "Ex4m!";
  vaxo::configureSecrets(secrets);

  // Builders draw "seq" with vaxo::Util::randomSeq(); a fixed one keeps this output stable.
  boost::json::object command;
  command["sn"] = "GW0000ABCDEF";
  command["seq"] = 123456;
  command["factoryID"] = vaxo::raw(vaxo::FactoryID::TAVORA_NEUTRAL);
  command["cmd"] = vaxo::raw(vaxo::Cmd::Get);
  const std::string json = boost::json::serialize(command);
  const std::string frame = vaxo::Util::encode(json, vaxo::ProtocolVersion::V2);
  std::cout << "command " << json << "\n";
  std::cout << "V2 frame " << frame << "\n";

  // What the gateway does on receipt: take the body between the markers and open it.
  const std::string_view prefix = vaxo::raw(vaxo::ProtocolComm::WanPrefix);
  const std::string_view suffix = vaxo::raw(vaxo::ProtocolComm::Suffix);
  const std::string_view body =
      std::string_view(frame).substr(prefix.size(), frame.size() - prefix.size() - suffix.size());
  std::cout << "opened again " << vaxo::L1DataCryptor::decode(body) << "\n";
  return 0;
}
