#include "creator/command_frame.hpp"

#include "kit/utf8.hpp"

#include <vaxo/creator/util.hpp>

#include <boost/json/serialize.hpp>

#include <algorithm>

namespace vaxo::detail {
namespace {

void appendMembers(boost::json::object &object, CommandMembers members) {
  for (const CommandMember &member : members) {
    // The initializer list hands out const elements; the value is copied once into the object.
    object.emplace(raw(member.key), CommandValue(member.value).take());
  }
}

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80u; });
}

} // namespace

boost::json::object commandObject(CommandMembers members) {
  boost::json::object object;
  object.reserve(members.size());
  appendMembers(object, members);
  return object;
}

std::string frameCommand(const boost::json::value &json, ProtocolVersion protocolVersion) {
  std::string text = boost::json::serialize(json);
  // The writer copies text bytes as they are, so an argument with ill-formed UTF-8 would make an
  // invalid JSON text. Every byte of such a sequence is 0x80 or above, so mending the finished
  // text touches only the inside of strings and never a quote, backslash or structural byte.
  if (!isAscii(text)) {
    text = textFromBytes(text);
  }
  return Util::encode(text, protocolVersion);
}

CommandFrame::CommandFrame(std::string_view sn, Cmd cmd, FactoryID factoryID,
                           ProtocolVersion protocolVersion)
    : sn_(sn), seq_(Util::randomSeq()), factoryID_(factoryID), cmd_(cmd),
      protocolVersion_(protocolVersion) {}

CommandFrame::CommandFrame(std::string_view sn, Cmd cmd, FactoryID factoryID,
                           ProtocolVersion protocolVersion, std::int64_t time)
    : CommandFrame(sn, cmd, factoryID, protocolVersion) {
  time_ = time;
}

boost::json::object CommandFrame::headerObject(std::size_t payloadSize) const {
  boost::json::object object;
  object.reserve(5 + payloadSize);
  object.emplace(raw(ProtocolKey::Sn), sn_);
  object.emplace(raw(ProtocolKey::Seq), std::int64_t{seq_});
  object.emplace(raw(ProtocolKey::FactoryID), std::int64_t{raw(factoryID_)});
  if (time_) {
    object.emplace(raw(ProtocolKey::Time), *time_);
  }
  object.emplace(raw(ProtocolKey::Cmd), raw(cmd_));
  return object;
}

std::string CommandFrame::objectCommand(CommandMembers members) const {
  boost::json::object object = headerObject(members.size());
  appendMembers(object, members);
  return frameCommand(object, protocolVersion_);
}

std::string CommandFrame::applianceCommand(DeviceTypeSet deviceTypeSet,
                                           CommandMembers payload) const {
  boost::json::object object = headerObject(1);
  object.emplace(raw(deviceTypeSet), commandObject(payload));
  return frameCommand(object, protocolVersion_);
}

} // namespace vaxo::detail
