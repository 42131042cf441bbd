#include "creator/command_frame.hpp"

#include "creator/util_internal.hpp"
#include "crypto/l1_envelope.hpp"
#include "crypto/secret_access.hpp"
#include "kit/utf8.hpp"

#include <vaxo/creator/util.hpp>

#include <boost/json/array.hpp>
#include <boost/json/monotonic_resource.hpp>
#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/serializer.hpp>
#include <boost/json/storage_ptr.hpp>
#include <boost/json/value.hpp>

#include <variant>

namespace vaxo::detail {
namespace {

// Room for the object of a typical command on the stack, so building it does not touch the heap;
// a larger one continues on the heap.
constexpr std::size_t kObjectBufferSize = 2048;
constexpr std::size_t kTextBufferSize = 2048;

void appendMembers(boost::json::object &object, CommandMembers members) {
  for (const CommandMember &member : members) {
    object.emplace(raw(member.key), member.value.toJson(object.storage()));
  }
}

} // namespace

boost::json::value CommandValue::toJson(boost::json::storage_ptr storage) const {
  if (const auto *view = std::get_if<std::string_view>(&value_)) {
    return boost::json::value(*view, std::move(storage));
  }
  if (const auto *text = std::get_if<std::string>(&value_)) {
    return boost::json::value(std::string_view(*text), std::move(storage));
  }
  if (const auto *number = std::get_if<std::int64_t>(&value_)) {
    return boost::json::value(*number, std::move(storage));
  }
  const auto &numbers = std::get<std::vector<std::int64_t>>(value_);
  boost::json::array array(std::move(storage));
  array.reserve(numbers.size());
  for (const std::int64_t number : numbers) {
    array.emplace_back(number);
  }
  return array;
}

std::string CommandFrame::frame(std::span<char> text) const {
  // The writer copies text bytes as they are, so an argument with ill-formed UTF-8 would make an
  // invalid JSON text. Every byte of such a sequence is 0x80 or above, so mending the finished
  // text touches only the inside of strings and never a quote, backslash or structural byte.
  std::string mended;
  if (!isAscii(std::string_view(text.data(), text.size()))) {
    mended.assign(text.data(), text.size());
    mendUtf8(mended);
    text = {mended.data(), mended.size()};
  }
  // The frame holds this command's serial, sequence number and command, so the envelope needs
  // not read them back from the text, and writes itself straight into the framed text. A serial
  // outside ASCII may have been mended in the text, so that rare case takes the reading path,
  // which sees the mended serial.
  if (protocolVersion_ == ProtocolVersion::V2 && isAscii(sn_)) {
    const auto secrets = SecretSnapshot::current();
    return l1Envelope(text, sn_, seq_, cmd_, secrets.l1KeyFixPart(), framePrefix(), frameSuffix());
  }
  return Util::encode(std::string_view(text.data(), text.size()), protocolVersion_);
}

CommandFrame::CommandFrame(std::string_view sn, Cmd cmd, FactoryID factoryID,
                           ProtocolVersion protocolVersion)
    : sn_(sn), seq_(Util::randomSeq()), factoryID_(factoryID), cmd_(cmd),
      protocolVersion_(protocolVersion) {}

CommandFrame::CommandFrame(std::string_view sn, Cmd cmd, FactoryID factoryID,
                           ProtocolVersion protocolVersion, std::int32_t time)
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
    object.emplace(raw(ProtocolKey::Time), std::int64_t{*time_});
  }
  object.emplace(raw(ProtocolKey::Cmd), raw(cmd_));
  return object;
}

template <class Fill>
std::string CommandFrame::finishObject(std::size_t payloadSize, Fill fill) const {
  unsigned char buffer[kObjectBufferSize];
  boost::json::monotonic_resource resource(buffer);
  boost::json::object object = headerObject(payloadSize, &resource);
  fill(object);
  // The text of a typical command is written on the stack too, and only the framed text reaches
  // the heap; a larger one is written again into a string of its own.
  char text[kTextBufferSize];
  boost::json::serializer serializer;
  serializer.reset(&object);
  const std::string_view written = serializer.read(text, sizeof text);
  if (serializer.done()) {
    return frame({text, written.size()});
  }
  std::string whole = boost::json::serialize(object);
  return frame(whole);
}

std::string CommandFrame::objectCommand(CommandMembers members) const {
  return finishObject(members.size(),
                      [&](boost::json::object &object) { appendMembers(object, members); });
}

std::string CommandFrame::applianceCommand(DeviceTypeSet deviceTypeSet,
                                           CommandMembers payload) const {
  return finishObject(1, [&](boost::json::object &object) {
    boost::json::object nested(object.storage());
    nested.reserve(payload.size());
    appendMembers(nested, payload);
    object.emplace(raw(deviceTypeSet), std::move(nested));
  });
}

std::string CommandFrame::applianceValueCommand(DeviceTypeSet deviceTypeSet,
                                                const CommandValue &payload) const {
  return finishObject(1, [&](boost::json::object &object) {
    object.emplace(raw(deviceTypeSet), payload.toJson(object.storage()));
  });
}

} // namespace vaxo::detail
