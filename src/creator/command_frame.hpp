#pragma once

// The one way a builder turns its arguments into the framed text of a command.
//
// A builder makes one CommandFrame per call: the frame draws the sequence number and holds the
// header ("sn", "seq", "factoryID", optionally "time", "cmd"). The builder then ends with exactly
// one of
//   - objectCommand(members): the header followed by the members, in the order given;
//   - applianceCommand(deviceType, members): the header followed by one member named by the
//     device type's wire string, holding the members as a nested object;
//   - applianceValueCommand(deviceType, value): the same with another value under the device
//     type, such as a list of numbers;
//   - recordCommand<Para>(own fields...): the command record built from the header values and
//     the command's own fields, written in its declaration order.
// Each of them serialises compactly, mends ill-formed UTF-8 and hands the text to the envelope,
// so no builder draws a sequence number, serialises or frames on its own.
//
// Numbers: every member value goes through CommandValue, which writes any integer as a signed
// 64-bit number. An unsigned 64-bit word keeps its bits (2^63 and above come out negative),
// which is what the gateway reads; Boost.JSON on its own would write such a word unsigned.

#include <vaxo/kit/record.hpp>
#include <vaxo/protocol/cmd.hpp>
#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/factory_id.hpp>
#include <vaxo/protocol/protocol_key.hpp>
#include <vaxo/protocol/protocol_version.hpp>

#include <boost/describe/members.hpp>
#include <boost/json/fwd.hpp>
#include <boost/mp11/algorithm.hpp>

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace vaxo::detail {

// One member value of an object-style command: a text, an integer or a list of integers, every
// integer written signed. Kept apart from Boost.JSON's own value so that it is written only once,
// straight into the command's storage, and so that no number reaches the text another way.
// A CommandValue lives only inside the builder call that lists it, so a text it is given by
// reference is only referred to; a temporary string is kept.
class CommandValue {
public:
  CommandValue(std::string_view text) : value_(text) {}
  CommandValue(const std::string &text) : value_(std::string_view(text)) {}
  CommandValue(std::string &&text) : value_(std::move(text)) {}
  CommandValue(const char *text) : value_(std::string_view(text)) {}

  template <std::integral I>
  requires(!std::same_as<I, bool>) CommandValue(I number)
      : value_(static_cast<std::int64_t>(number)) {}

  template <std::integral I>
  requires(!std::same_as<I, bool>) CommandValue(const std::vector<I> &numbers)
      : value_(std::vector<std::int64_t>(numbers.begin(), numbers.end())) {}

  // Booleans never appear in a command; refusing them keeps a stray `bool` from becoming a
  // JSON true/false or a number by accident.
  CommandValue(bool) = delete;

  boost::json::value toJson(boost::json::storage_ptr storage) const;

private:
  std::variant<std::string_view, std::string, std::int64_t, std::vector<std::int64_t>> value_;
};

struct CommandMember {
  ProtocolKey key;
  CommandValue value;
};

using CommandMembers = std::initializer_list<CommandMember>;

template <class Field> struct FieldTypeOf;
template <class T, class R> struct FieldTypeOf<T R::*> { using type = T; };

template <class D>
using DescribedFieldType = typename FieldTypeOf<std::remove_cv_t<decltype(D::pointer)>>::type;

template <class T>
inline constexpr bool isUnsignedWord =
    std::is_same_v<T, std::uint64_t> || std::is_same_v<T, std::vector<std::uint64_t>>;

// Field names in declaration order, for checking a record's header at compile time.
template <ValueRecord R> constexpr std::string_view fieldName(std::size_t i) {
  std::string_view found;
  std::size_t n = 0;
  boost::mp11::mp_for_each<RecordFields<R>>([&](auto field) {
    if (n++ == i) {
      found = field.name;
    }
  });
  return found;
}

template <ValueRecord R> constexpr bool recordHasTime() { return fieldName<R>(3) == "time"; }

template <ValueRecord R> constexpr bool recordHasCommandHeader() {
  constexpr std::size_t cmdAt = recordHasTime<R>() ? 4 : 3;
  return fieldName<R>(0) == "sn" && fieldName<R>(1) == "seq" && fieldName<R>(2) == "factoryID" &&
         fieldName<R>(cmdAt) == "cmd";
}

class CommandFrame {
public:
  // Draws this command's sequence number. `sn` must outlive the frame (the frame lives inside
  // one builder call).
  CommandFrame(std::string_view sn, Cmd cmd, FactoryID factoryID, ProtocolVersion protocolVersion);
  // The same, for the one command that carries the epoch seconds "time" before "cmd", a 32-bit
  // field on the gateway.
  CommandFrame(std::string_view sn, Cmd cmd, FactoryID factoryID, ProtocolVersion protocolVersion,
               std::int32_t time);

  std::int32_t seq() const noexcept { return seq_; }

  std::string objectCommand(CommandMembers members) const;
  std::string applianceCommand(DeviceTypeSet deviceTypeSet, CommandMembers payload) const;
  std::string applianceValueCommand(DeviceTypeSet deviceTypeSet, const CommandValue &payload) const;

  template <ValueRecord R, class... Own> std::string recordCommand(Own &&...own) const {
    static_assert(recordHasCommandHeader<R>(),
                  "a command record starts with sn, seq, factoryID, [time,] cmd");
    static_assert(!hasUnsignedField<R>(),
                  "a command record holds words as std::int64_t, so they go out signed");
    std::string text;
    if constexpr (recordHasTime<R>()) {
      text = toJsonText(R{std::string(sn_), seq_, raw(factoryID_), time_.value(),
                          std::string(raw(cmd_)), std::forward<Own>(own)...});
    } else {
      text = toJsonText(R{std::string(sn_), seq_, raw(factoryID_), std::string(raw(cmd_)),
                          std::forward<Own>(own)...});
    }
    return frame(text);
  }

private:
  // The compact JSON text of this finished command, mended and in its frame for the protocol
  // version. The text is the caller's scratch: the envelope enciphers it where it lies.
  std::string frame(std::span<char> text) const;

  template <ValueRecord R> static constexpr bool hasUnsignedField() {
    bool found = false;
    boost::mp11::mp_for_each<RecordFields<R>>(
        [&](auto field) { found = found || isUnsignedWord<DescribedFieldType<decltype(field)>>; });
    return found;
  }

  // The header object in stack storage, completed by `fill`, written straight from that storage
  // and framed.
  template <class Fill> std::string finishObject(std::size_t payloadSize, Fill fill) const;

  // The header members, in wire order, with room for the payload.
  boost::json::object headerObject(std::size_t payloadSize, boost::json::storage_ptr storage) const;

  std::string_view sn_;
  std::int32_t seq_;
  FactoryID factoryID_;
  Cmd cmd_;
  ProtocolVersion protocolVersion_;
  std::optional<std::int32_t> time_;
};

} // namespace vaxo::detail
