// The decoders of ProtocolContent. They belong to the receive path, which is why they live here
// and not beside the container: they read with the strict reader and the record readers only.
#include <vaxo/protocol/protocol_content.hpp>
#include <vaxo/protocol/protocol_key.hpp>

#include "kit/byte_budget.hpp"
#include "kit/json_reader.hpp"
#include "parser/content_decoding.hpp"
#include "protocol/para_reading.hpp"

#include <boost/json/object.hpp>

#include <array>
#include <string>
#include <tuple>
#include <utility>

namespace vaxo {
namespace {

using detail::JsonNull;
using detail::JsonReader;
using detail::readMask;

// Every list of numbers of the array found under `key` in turn, read into one reused buffer.
template <class Each>
void forEachNumberList(const boost::json::array &lists, ProtocolKey key, Each &&each) {
  std::vector<std::int64_t> numbers;
  for (std::size_t i = 0; i < lists.size(); ++i) {
    JsonReader::readElement(lists, i, raw(key), numbers);
    each(std::as_const(numbers));
  }
  detail::chargeHeld(numbers);
}

// A code or name that the enumeration lacks leaves the field unset, as an absent key does.
template <VaxoLookupEnum E>
std::optional<E> entryOf(const boost::json::object &json, ProtocolKey key) {
  if (const auto value = JsonReader::read<EnumRaw<E>>(json, key)) {
    return fromRaw<E>(*value);
  }
  return std::nullopt;
}

// The device type a top-level key names. Only types with a numeric code are devices, and every
// type but "unknown" has one.
std::optional<DeviceTypeSet> deviceTypeOfKey(std::string_view key) noexcept {
  const auto type = fromRaw<DeviceTypeSet>(key);
  if (type == DeviceTypeSet::Unknown) {
    return std::nullopt;
  }
  return type;
}

// A version text always gives a record, 0.0.0 where the text does not read as one.
std::optional<FirmwareVersion> versionOf(const boost::json::object &json, ProtocolKey key) {
  const auto text = JsonReader::read<std::string_view>(json, key);
  if (!text) {
    return std::nullopt;
  }
  FirmwareVersion version;
  version.initialFromString(*text);
  return version;
}

bool isTriggerSettingAck(Cmd cmd) {
  return cmd == Cmd::SetTriggerActionAck || cmd == Cmd::SetTriggerDefaultActionAck ||
         cmd == Cmd::SetTriggerDelayAck;
}

} // namespace

void ProtocolContent::parseBaseInfo(const boost::json::object &json) {
  BaseContent base;
  base.sn = JsonReader::read<std::string>(json, ProtocolKey::Sn, JsonNull::NoValue);
  detail::chargeHeld(base.sn);
  base.seq = JsonReader::read<std::int64_t>(json, ProtocolKey::Seq, JsonNull::NoValue);
  base.cmd = entryOf<Cmd>(json, ProtocolKey::Cmd);
  base.serviceDomain =
      JsonReader::read<std::string>(json, ProtocolKey::ServiceDomain, JsonNull::NoValue);
  detail::chargeHeld(base.serviceDomain);
  base.protocolVersion = entryOf<ProtocolVersion>(json, ProtocolKey::ProtocolVersion);
  base.factoryID = entryOf<FactoryID>(json, ProtocolKey::FactoryID);
  base.productionID = entryOf<ProductionID>(json, ProtocolKey::ProductionID);
  base.hardwareID =
      JsonReader::read<std::int32_t>(json, ProtocolKey::HardwareID, JsonNull::NoValue);
  base.fwPath = JsonReader::read<std::string>(json, ProtocolKey::FwPath, JsonNull::NoValue);
  detail::chargeHeld(base.fwPath);
  base.fwVersion = versionOf(json, ProtocolKey::FwVersion);
  base.confVer = JsonReader::read<std::int32_t>(json, ProtocolKey::ConfVer, JsonNull::NoValue);
  base.failure = JsonReader::read<std::int32_t>(json, ProtocolKey::Failure, JsonNull::NoValue);
  baseContent = std::move(base);
}

namespace {

// Every list is charged to the current account where it is made: the lists of records here, as
// they are placed and before their records are read (an empty list in the message makes a whole
// record); the masks and number lists read straight from the text once they are read; and what a
// record holds by the record's own reader.
void decodeOutput(ProtocolContent &content, const boost::json::object &json) {
  ProtocolContent::OutputDevContent output;
  readMask(json, ProtocolKey::OutputDeviceInstalled, output.outputDeviceInstalled);
  // The device keys are found first, so that the list is placed once: a device record is large,
  // and growing the list would move every one. An object holds each key once, so there are no
  // more device keys than types.
  struct DeviceKey {
    DeviceTypeSet type;
    const boost::json::key_value_pair *member;
  };
  std::array<DeviceKey, enumCount<DeviceTypeSet>()> found;
  std::size_t count = 0;
  for (const auto &member : json) {
    if (const auto type = deviceTypeOfKey(member.key())) {
      found.at(count++) = {*type, &member};
    }
  }
  auto &devices = output.devParaMap.emplace();
  detail::reserveCharged(devices, count);
  for (std::size_t n = 0; n < count; ++n) {
    const auto [type, member] = found[n];
    const auto &device = detail::decodeJsonObject(member->value(), detail::JsonPath{member->key()});
    // Read in place: should the read fail, the whole part is dropped anyway.
    devices.emplace_back(std::piecewise_construct, std::forward_as_tuple(type), std::tuple<>{})
        .second.initialFromRaw(device, type);
  }
  content.outputDevContent = std::move(output);
}

void decodeInput(ProtocolContent &content, const boost::json::object &json) {
  ProtocolContent::InputDevContent input;
  readMask(json, ProtocolKey::InputDeviceInstalled, input.inputDeviceInstalled);
  input.ver = versionOf(json, ProtocolKey::Ver);
  readMask(json, ProtocolKey::TriggerStatus, input.triggerStatus);
  readMask(json, ProtocolKey::NoDisableTrigger, input.noDisableTrigger);
  readMask(json, ProtocolKey::TriggerInstalled, input.triggerInstalled);

  // No base part, or no command it knows: the plain lists only.
  const auto &base = content.baseContent;
  const Cmd *cmd = base && base->cmd ? &*base->cmd : nullptr;

  auto &triggers = input.triggerParaList.emplace();
  if (const auto *lists = JsonReader::array(json, ProtocolKey::Trigger)) {
    // One more for the trigger a setting answer carries beside the list.
    detail::reserveCharged(triggers, lists->size() + 1);
    forEachNumberList(*lists, ProtocolKey::Trigger, [&](const std::vector<std::int64_t> &numbers) {
      triggers.emplace_back().initialFromRawList(numbers);
    });
  }
  if (cmd != nullptr && isTriggerSettingAck(*cmd)) {
    detail::reserveCharged(triggers, triggers.size() + 1);
    triggers.emplace_back().initialFromRawJsonObject(json);
  }

  input.inputDeviceIndex = JsonReader::read<std::int32_t>(json, ProtocolKey::InputDeviceIndex);
  readMask(json, ProtocolKey::ActionInstalled, input.actionInstalled);

  auto &actions = input.userActionParaList.emplace();
  if (cmd != nullptr && *cmd == Cmd::AddActionAck) {
    detail::reserveCharged(actions, 1);
    actions.emplace_back().initialFromRawJsonObject(json);
  } else if (cmd != nullptr && *cmd == Cmd::GetActionAck) {
    if (const auto *lists = JsonReader::array(json, ProtocolKey::UserAction)) {
      detail::reserveCharged(actions, lists->size());
      forEachNumberList(*lists, ProtocolKey::UserAction,
                        [&](const std::vector<std::int64_t> &numbers) {
                          actions.emplace_back().initialFromRawList(numbers);
                        });
    }
  }
  content.inputDevContent = std::move(input);
}

void decodeTimers(ProtocolContent &content, const boost::json::object &json) {
  ProtocolContent::TimerContent timers;
  readMask(json, ProtocolKey::TimerInstalled, timers.timerInstalled);
  if (const auto texts =
          JsonReader::read<std::vector<std::string_view>>(json, ProtocolKey::Timer)) {
    detail::chargeHeld(*texts);
    auto &list = timers.timerParaV1List.emplace();
    detail::reserveCharged(list, texts->size());
    for (const auto &text : *texts) {
      list.emplace_back().initialFromRaw(text);
    }
  }
  if (const auto *lists = JsonReader::array(json, ProtocolKey::TimerPara)) {
    auto &list = timers.timerParaV2List.emplace();
    detail::reserveCharged(list, lists->size());
    forEachNumberList(*lists, ProtocolKey::TimerPara,
                      [&](const std::vector<std::int64_t> &numbers) {
                        list.emplace_back().initialFromRawList(numbers);
                      });
  }
  content.timerContent = std::move(timers);
}

} // namespace

// Called on their own, the decoders count against a bound of their own.
void ProtocolContent::parseOutputDeviceContent(const boost::json::object &json) {
  const detail::BudgetScope scope;
  decodeOutput(*this, json);
}

void ProtocolContent::parseInputDeviceContent(const boost::json::object &json) {
  const detail::BudgetScope scope;
  decodeInput(*this, json);
}

void ProtocolContent::parseTimerContent(const boost::json::object &json) {
  const detail::BudgetScope scope;
  decodeTimers(*this, json);
}

namespace detail {

std::shared_ptr<ProtocolContent> decodeContent(const boost::json::object &message) {
  const BudgetScope scope;
  // Filled where it will live, so that freezing moves nothing.
  auto content = makeShared<ProtocolContent>();
  content->parseBaseInfo(message);
  decodeOutput(*content, message);
  decodeInput(*content, message);
  decodeTimers(*content, message);
  return content;
}

} // namespace detail

} // namespace vaxo
