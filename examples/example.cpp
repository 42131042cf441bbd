#include <vaxo/vaxo.hpp>

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

void showDeviceType(vaxo::DeviceTypeSet type) {
  const auto wire = vaxo::raw(type);
  std::cout << "device type " << type << ": wire string \"" << wire << "\", code "
            << vaxo::DeviceTypeUtil::findDeviceTypeNumber(wire).value_or(0) << "\n";
}

void receive() {
  // What a gateway might send: the V2 answer to the "get" above, reporting its relays and a
  // dimmer, and a plain "setAck" with a failure code; TCP cut the stream inside the second
  // frame's marker.
  const std::string report =
      R"({"sn":"GW0000ABCDEF","seq":123456,"cmd":"getAck","outputDeviceInstalled":"8002",)"
      R"("mom_son":{"rfInstall":"1","rlyMask":"7","rlyStatus":"5"},)"
      R"("sonDimmer_1D":{"rfInstall":"1","onlineStatus":"1","rlyMask":"1","rlyStatus":"1",)"
      R"("brightPercentMask":"1","brightPercent":[80]}})";
  const std::string stream =
      vaxo::Util::encode(report, vaxo::ProtocolVersion::V2) +
      R"($$${"sn":"GW0000ABCDEF","seq":654321,"cmd":"setAck","failure":11}###)";
  const std::size_t cut = stream.find("###") + 5;
  const std::vector<std::string> chunks{stream.substr(0, cut), stream.substr(cut)};

  // The answer to a command repeats its serial and sequence number; a callback waits for it
  // under the answer's command.
  vaxo::CommandResponseCallbackCache::shared().insertCallback(
      "GW0000ABCDEF", vaxo::Cmd::GetAck, 123456,
      [](const std::string &sn, vaxo::Cmd cmd, std::int64_t seq, const auto &) {
        std::cout << "callback: " << cmd << " " << seq << " from " << sn << "\n";
      });

  // One parser per connection, fed every chunk as it arrives.
  vaxo::Parser parser;
  std::shared_ptr<const vaxo::ParserResult> answer;
  for (const auto &chunk : chunks) {
    for (const auto &result : parser.parse(chunk)) {
      const auto &base = *result->baseInfo;
      std::cout << "received " << *base.cmd << " " << *base.seq << ", error code " << base.errorCode
                << "\n";
      if (base.cmd == vaxo::Cmd::GetAck) {
        answer = result;
      }
    }
  }

  // The round trip of an app: a high-level command made from a result object, here switching
  // off the dimmer the answer reported.
  for (const auto &appliance :
       *answer->controllableDeviceInfo->updatedControllableApplianceInfoList) {
    std::cout << "appliance " << appliance.devType << " " << appliance.applianceIndex << ": "
              << (appliance.status.value_or(false) ? "on" : "off") << "\n";
    if (appliance.devType == vaxo::DeviceTypeSet::SonDimmer_1D) {
      const auto command = vaxo::Command::ControlCmd::controlApplianceCmd(
          appliance, vaxo::Command::ControlCmd::ControlAction::Off);
      // A V2 command is enciphered under its fresh sequence number: shown by what it opens to.
      vaxo::Parser loopback;
      const auto opened = loopback.parse(*command);
      std::cout << "high-level command for " << appliance.devType << ": "
                << *opened.front()->baseInfo->cmd << " to " << *opened.front()->baseInfo->sn
                << "\n";
    }
  }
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

  // What a builder returns: switch on appliance 1 of the gateway's own relays, once as plain
  // JSON and once enveloped, each with its own drawn sequence number.
  for (const auto version : {vaxo::ProtocolVersion::V1, vaxo::ProtocolVersion::V2}) {
    const std::string onOff = vaxo::ControlCmdCreator::controlApplianceOnOff(
        "GW0000ABCDEF", vaxo::DeviceTypeSet::MomSon, 1, true, vaxo::FactoryID::TAVORA_NEUTRAL,
        version);
    std::cout << version << " on/off command: " << onOff << "\n";
  }

  receive();
  return 0;
}
