#include <vaxo/protocol/device_para.hpp>

#include <vaxo/kit/hex_tool_kit.hpp>
#include <vaxo/kit/text_table.hpp>
#include <vaxo/protocol/protocol_key.hpp>

#include "kit/byte_budget.hpp"
#include "kit/hex_bits.hpp"
#include "kit/json_reader.hpp"

#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <variant>

namespace vaxo {
namespace {

// How one key is read and where it goes. The table below names every key once, so adding a
// field is one row.
struct Mask {
  std::optional<std::vector<bool>> DevicePara::*field;
};
struct Number {
  std::optional<std::int32_t> DevicePara::*field;
};
struct Numbers {
  std::optional<std::vector<std::int32_t>> DevicePara::*field;
};
struct ChannelStates {
  std::optional<std::vector<OnOffStatus>> DevicePara::*field;
};
struct StateList {
  std::optional<std::vector<OnOffStatus>> DevicePara::*field;
};
struct Version {
  std::optional<FirmwareVersion> DevicePara::*field;
};
using Reading = std::variant<Mask, Number, Numbers, ChannelStates, StateList, Version>;

struct KeyRow {
  ProtocolKey key;
  Reading reading;
};

// Field order, except that "onOffRlyMask" comes before "onOffStatus": the mask that says
// which relays a status concerns is read first.
constexpr std::array kRows{
    KeyRow{ProtocolKey::RfInstall, Mask{&DevicePara::rfInstall}},
    KeyRow{ProtocolKey::Index, Number{&DevicePara::index}},
    KeyRow{ProtocolKey::OnlineStatus, Mask{&DevicePara::onlineStatus}},
    KeyRow{ProtocolKey::RlyStatus, Mask{&DevicePara::rlyStatus}},
    KeyRow{ProtocolKey::RlyAction, Mask{&DevicePara::rlyAction}},
    KeyRow{ProtocolKey::RlyMask, Mask{&DevicePara::rlyMask}},
    KeyRow{ProtocolKey::LedStatus, Mask{&DevicePara::ledStatus}},
    KeyRow{ProtocolKey::LedMask, Mask{&DevicePara::ledMask}},
    KeyRow{ProtocolKey::OnOffRlyMask, Mask{&DevicePara::onOffRlyMask}},
    KeyRow{ProtocolKey::OnOffStatus, ChannelStates{&DevicePara::onOffStatus}},
    KeyRow{ProtocolKey::BrightAction, Mask{&DevicePara::brightAction}},
    KeyRow{ProtocolKey::BrightMask, Mask{&DevicePara::brightMask}},
    KeyRow{ProtocolKey::TempAction, Mask{&DevicePara::tempAction}},
    KeyRow{ProtocolKey::TempMask, Mask{&DevicePara::tempMask}},
    KeyRow{ProtocolKey::FunctionCode, Number{&DevicePara::functionCode}},
    KeyRow{ProtocolKey::FunctionCodeMask, Mask{&DevicePara::functionCodeMask}},
    KeyRow{ProtocolKey::BrightPercent, Numbers{&DevicePara::brightPercent}},
    KeyRow{ProtocolKey::BrightPercentMask, Mask{&DevicePara::brightPercentMask}},
    KeyRow{ProtocolKey::SlowRlyAction, Mask{&DevicePara::slowRlyAction}},
    KeyRow{ProtocolKey::ConfMask, Mask{&DevicePara::confMask}},
    KeyRow{ProtocolKey::TurnOnBrightPercent, Numbers{&DevicePara::turnOnBrightPercent}},
    KeyRow{ProtocolKey::TurnOnMode, Numbers{&DevicePara::turnOnMode}},
    KeyRow{ProtocolKey::MinBrightPercent, Numbers{&DevicePara::minBrightPercent}},
    KeyRow{ProtocolKey::BrightAdjSpeed, Numbers{&DevicePara::brightAdjSpeed}},
    KeyRow{ProtocolKey::OnOffBrightAdjSpeed, Numbers{&DevicePara::onOffBrightAdjSpeed}},
    KeyRow{ProtocolKey::SlowlyOnBrightAdjSpeed, Numbers{&DevicePara::slowlyOnBrightAdjSpeed}},
    KeyRow{ProtocolKey::SlowlyOffBrightAdjSpeed, Numbers{&DevicePara::slowlyOffBrightAdjSpeed}},
    KeyRow{ProtocolKey::PowerOnStatus, StateList{&DevicePara::powerOnStatus}},
    KeyRow{ProtocolKey::NeedAck, Number{&DevicePara::needAck}},
    KeyRow{ProtocolKey::CurtainAction, Numbers{&DevicePara::curtainAction}},
    KeyRow{ProtocolKey::CurtainMask, Mask{&DevicePara::curtainMask}},
    KeyRow{ProtocolKey::Para, Numbers{&DevicePara::para}},
    KeyRow{ProtocolKey::ParaMask, Mask{&DevicePara::paraMask}},
    KeyRow{ProtocolKey::PanelAddr, Numbers{&DevicePara::panelAddr}},
    KeyRow{ProtocolKey::PanelAction, Numbers{&DevicePara::panelAction}},
    KeyRow{ProtocolKey::Power, Numbers{&DevicePara::power}},
    KeyRow{ProtocolKey::Ver, Version{&DevicePara::ver}},
};

constexpr std::size_t kChannels = 32;

// Channel n of "onOffStatus" holds its low bit at element 2n and its high bit at 2n+1, as the
// gateway relays' configuration command writes it.
std::optional<std::vector<OnOffStatus>> channelStates(std::string_view hex) {
  static_assert(2 * kChannels == 64, "the channels fill one word");
  // Only the low 64 bits (the last sixteen digits) hold channels.
  const auto number = detail::readHexNumber(hex);
  if (!number) {
    return std::nullopt;
  }
  std::uint64_t word = number->value;
  constexpr std::array byBits{OnOffStatus::Off, OnOffStatus::On, OnOffStatus::Follow,
                              OnOffStatus::Reserve};
  std::vector<OnOffStatus> states(kChannels);
  for (auto &state : states) {
    state = byBits[word & 3];
    word >>= 2;
  }
  return states;
}

template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

// The wire text of each row's key, in row order, and the lookup from a key to its row.
constexpr auto kRowKeys = [] {
  std::array<std::string_view, kRows.size()> keys{};
  for (std::size_t n = 0; n < kRows.size(); ++n) {
    keys[n] = vaxo::raw(kRows[n].key);
  }
  return keys;
}();
constexpr detail::TextTable kRowOfKey(kRowKeys);

// Each list a row makes is charged to the budget a message is read under, if any.
void readRow(DevicePara &para, std::size_t row, const boost::json::value &value) {
  using detail::JsonReader;
  const auto key = kRowKeys[row];
  std::visit(
      Overloaded{
          [&](const Mask &m) {
            const auto hex = JsonReader::readValue<std::string_view>(value, key);
            // Filled in place; a bad digit leaves no list, even over an earlier one.
            auto &field = para.*m.field;
            detail::chargeArrayOf<bool>(4 * hex.size());
            if (!detail::setHexBits(hex, field.emplace(4 * hex.size(), false))) {
              field.reset();
            }
          },
          [&](const Number &m) { para.*m.field = JsonReader::readValue<std::int32_t>(value, key); },
          [&](const Numbers &m) {
            para.*m.field = JsonReader::readValue<std::vector<std::int32_t>>(value, key);
            detail::chargeHeld(para.*m.field);
          },
          [&](const ChannelStates &m) {
            if (auto states = channelStates(JsonReader::readValue<std::string_view>(value, key))) {
              detail::chargeHeld(*states);
              para.*m.field = std::move(*states);
            }
          },
          [&](const StateList &m) {
            const auto numbers = JsonReader::readValue<std::vector<std::int32_t>>(value, key);
            detail::chargeHeld(numbers); // passing, but beside the states
            std::vector<OnOffStatus> states;
            detail::reserveCharged(states, numbers.size());
            for (const auto number : numbers) {
              if (const auto state = fromRaw<OnOffStatus>(number)) {
                states.push_back(*state);
              }
            }
            para.*m.field = std::move(states);
          },
          [&](const Version &m) {
            FirmwareVersion version;
            version.initialFromString(JsonReader::readValue<std::string_view>(value, key));
            para.*m.field = version;
          },
      },
      kRows[row].reading);
}

} // namespace

void DevicePara::initialFromRaw(const boost::json::object &raw, DeviceTypeSet deviceType) {
  devType = deviceType;
  // One walk over the members finds the value of every known key; the rows are then read in
  // table order, so which error is raised first, and which fields are filled before it, does not
  // depend on the order of the keys in the message. An object holds each key once.
  static_assert(kRows.size() <= 64, "one bit per row");
  std::uint64_t present = 0;
  std::array<const boost::json::value *, kRows.size()> values;
  for (const auto &member : raw) {
    if (const auto row = kRowOfKey.find(member.key())) {
      present |= std::uint64_t{1} << *row;
      values[*row] = &member.value();
    }
  }
  for (; present != 0; present &= present - 1) {
    const auto row = static_cast<std::size_t>(std::countr_zero(present));
    readRow(*this, row, *values[row]);
  }
}

} // namespace vaxo
