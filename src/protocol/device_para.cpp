#include <vaxo/protocol/device_para.hpp>

#include <vaxo/kit/hex_tool_kit.hpp>
#include <vaxo/protocol/protocol_key.hpp>

#include "kit/json_reader.hpp"

#include <array>
#include <string>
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
const std::array kRows{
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
  const auto bits = HexToolKit::hexStringToBoolList(hex, 2 * kChannels);
  if (!bits) {
    return std::nullopt;
  }
  constexpr std::array byBits{OnOffStatus::Off, OnOffStatus::On, OnOffStatus::Follow,
                              OnOffStatus::Reserve};
  std::vector<OnOffStatus> states;
  states.reserve(kChannels);
  for (std::size_t n = 0; n < kChannels; ++n) {
    const std::size_t low = (*bits)[2 * n] ? 1 : 0;
    const std::size_t high = (*bits)[2 * n + 1] ? 1 : 0;
    states.push_back(byBits[low + 2 * high]);
  }
  return states;
}

template <class... F> struct Overloaded : F... { using F::operator()...; };
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

void DevicePara::initialFromRaw(const boost::json::object &raw, DeviceTypeSet deviceType) {
  devType = deviceType;
  for (const auto &row : kRows) {
    const auto key = vaxo::raw(row.key);
    std::visit(Overloaded{
                   [&](const Mask &m) {
                     if (const auto text = detail::JsonReader::read<std::string>(raw, key)) {
                       this->*m.field = HexToolKit::hexStringToBoolList(*text, 0);
                     }
                   },
                   [&](const Number &m) {
                     if (const auto number = detail::JsonReader::read<std::int32_t>(raw, key)) {
                       this->*m.field = *number;
                     }
                   },
                   [&](const Numbers &m) {
                     if (auto numbers =
                             detail::JsonReader::read<std::vector<std::int32_t>>(raw, key)) {
                       this->*m.field = std::move(*numbers);
                     }
                   },
                   [&](const ChannelStates &m) {
                     if (const auto text = detail::JsonReader::read<std::string>(raw, key)) {
                       if (auto states = channelStates(*text)) {
                         this->*m.field = std::move(*states);
                       }
                     }
                   },
                   [&](const StateList &m) {
                     if (const auto numbers =
                             detail::JsonReader::read<std::vector<std::int32_t>>(raw, key)) {
                       std::vector<OnOffStatus> states;
                       for (const auto number : *numbers) {
                         if (const auto state = fromRaw<OnOffStatus>(number)) {
                           states.push_back(*state);
                         }
                       }
                       this->*m.field = std::move(states);
                     }
                   },
                   [&](const Version &m) {
                     if (const auto text = detail::JsonReader::read<std::string>(raw, key)) {
                       FirmwareVersion version;
                       version.initialFromString(*text);
                       this->*m.field = version;
                     }
                   },
               },
               row.reading);
  }
}

} // namespace vaxo
