#include "creator/command_frame.hpp"

#include "kit/utf8.hpp"

#include <vaxo/creator/util.hpp>

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/serialize.hpp>

#include <variant>

namespace vaxo::detail {
namespace {

// Room for the object of a typical command on the stack, so building it does not touch the heap;
// a larger one continues on the heap.
constexpr std::size_t kObjectBufferSize = 2048;

void appendMembers(boost::json::object &object, CommandMembers members) {
  for (const CommandMember &member : members) {
    object.emplace(raw(member.key), member.value.toJson(object.storage()));
  }
}

bool isAscii(std::string_view text) {
  // One OR over the whole text instead of an early exit: the compiler turns it into wide loads.
  unsigned char bits = 0;
  for (const char c : text) {
    bits |= static_cast<unsigned char>(c);
  }
  return bits < 0x80u;
}

} // namespace

boost::json::value CommandValue::toJson(boost::json::storage_ptr storage) const {
  if (const auto *text = std::get_if<std::string>(&value_)) {
    return boost::json::value(std::string_view(*text), std::move(storage));
  }
  if (const auto *number = std::get_if<std::int64_t>(&value_)) {
    return boost::json::value(*number, std::move(storage));
  }
  return boost::json::value(std::get<boost::json::value>(value_), std::move(storage));
}

boost::json::object commandObject(CommandMembers members, boost::json::storage_ptr storage) {
  boost::json::object object(std::move(storage));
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

boost::json::object CommandFrame::headerObject(std::size_t payloadSize,
                                               boost::json::storage_ptr storage) const {
  boost::json::object object(std::move(storage));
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
  unsigned char buffer[kObjectBufferSize];
  boost::json::monotonic_resource resource(buffer);
  boost::json::object object = headerObject(members.size(), &resource);
  appendMembers(object, members);
  return frameCommand(object, protocolVersion_);
}

std::string CommandFrame::applianceCommand(DeviceTypeSet deviceTypeSet,
                                           CommandMembers payload) const {
  unsigned char buffer[kObjectBufferSize];
  boost::json::monotonic_resource resource(buffer);
  boost::json::object object = headerObject(1, &resource);
  object.emplace(raw(deviceTypeSet), commandObject(payload, object.storage()));
  return frameCommand(object, protocolVersion_);
}

} // namespace vaxo::detail
