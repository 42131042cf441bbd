#include <vaxo/vaxo.hpp>

#include <iostream>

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
  return 0;
}
