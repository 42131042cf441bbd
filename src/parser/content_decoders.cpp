// The decoders of ProtocolContent. They belong to the receive path, which is why they live here
// and not beside the container: they read with the strict reader and the record readers only.
#include <vaxo/parser/protocol_parser.hpp>
#include <vaxo/protocol/protocol_content.hpp>
#include <vaxo/protocol/protocol_key.hpp>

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

using detail::ByteBudget;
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
  base.seq = JsonReader::read<std::int64_t>(json, ProtocolKey::Seq, JsonNull::NoValue);
  base.cmd = entryOf<Cmd>(json, ProtocolKey::Cmd);
  base.serviceDomain =
      JsonReader::read<std::string>(json, ProtocolKey::ServiceDomain, JsonNull::NoValue);
  base.protocolVersion = entryOf<ProtocolVersion>(json, ProtocolKey::ProtocolVersion);
  base.factoryID = entryOf<FactoryID>(json, ProtocolKey::FactoryID);
  base.productionID = entryOf<ProductionID>(json, ProtocolKey::ProductionID);
  base.hardwareID =
      JsonReader::read<std::int32_t>(json, ProtocolKey::HardwareID, JsonNull::NoValue);
  base.fwPath = JsonReader::read<std::string>(json, ProtocolKey::FwPath, JsonNull::NoValue);
  base.fwVersion = versionOf(json, ProtocolKey::FwVersion);
  base.confVer = JsonReader::read<std::int32_t>(json, ProtocolKey::ConfVer, JsonNull::NoValue);
  base.failure = JsonReader::read<std::int32_t>(json, ProtocolKey::Failure, JsonNull::NoValue);
  baseContent = std::move(base);
}

namespace {

// A device record is counted, the masks and numbers in it are not: read straight from the text,
// they take at most a few times the bytes that spell them.
void decodeOutput(ProtocolContent &content, const boost::json::object &json, ByteBudget &budget) {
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
  budget.spendArrayOf<std::pair<DeviceTypeSet, DevicePara>>(count);
  devices.reserve(count);
  for (std::size_t n = 0; n < count; ++n) {
    const auto [type, member] = found[n];
    const auto &device = detail::decodeJsonObject(member->value(), detail::JsonPath{member->key()});
    // Read in place: should the read fail, the whole part is dropped anyway.
    devices.emplace_back(std::piecewise_construct, std::forward_as_tuple(type), std::tuple<>{})
        .second.initialFromRaw(device, type);
  }
  content.outputDevContent = std::move(output);
}

// An empty list in the message makes a whole record, so every record list is counted before it
// is placed, and each record's own lists once it is read.
void spendTrigger(ByteBudget &budget, const TriggerPara &trigger) {
  budget.spendList(trigger.userActionMask);
  budget.spendList(trigger.defaultActionMask);
  budget.spendList(trigger.triggerStatus);
  budget.spendList(trigger.triggerMask);
}

void spendUserAction(ByteBudget &budget, const UserActionPara &action) {
  budget.spendList(action.rlyAction);
  budget.spendList(action.rlyMask);
  budget.spendList(action.paraList);
  budget.spendList(action.paraMask);
}

void decodeInput(ProtocolContent &content, const boost::json::object &json, ByteBudget &budget) {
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
    budget.spendArrayOf<TriggerPara>(lists->size() + 1);
    triggers.reserve(lists->size() + 1);
    forEachNumberList(*lists, ProtocolKey::Trigger, [&](const std::vector<std::int64_t> &numbers) {
      triggers.emplace_back().initialFromRawList(numbers);
      spendTrigger(budget, triggers.back());
    });
  }
  if (cmd != nullptr && isTriggerSettingAck(*cmd)) {
    if (triggers.size() == triggers.capacity()) { // not placed with the list above
      budget.spendArrayOf<TriggerPara>(1);
    }
    triggers.emplace_back().initialFromRawJsonObject(json);
    spendTrigger(budget, triggers.back());
  }

  input.inputDeviceIndex = JsonReader::read<std::int32_t>(json, ProtocolKey::InputDeviceIndex);
  readMask(json, ProtocolKey::ActionInstalled, input.actionInstalled);

  auto &actions = input.userActionParaList.emplace();
  if (cmd != nullptr && *cmd == Cmd::AddActionAck) {
    budget.spendArrayOf<UserActionPara>(1);
    actions.emplace_back().initialFromRawJsonObject(json);
    spendUserAction(budget, actions.back());
  } else if (cmd != nullptr && *cmd == Cmd::GetActionAck) {
    if (const auto *lists = JsonReader::array(json, ProtocolKey::UserAction)) {
      budget.spendArrayOf<UserActionPara>(lists->size());
      actions.reserve(lists->size());
      forEachNumberList(*lists, ProtocolKey::UserAction,
                        [&](const std::vector<std::int64_t> &numbers) {
                          actions.emplace_back().initialFromRawList(numbers);
                          spendUserAction(budget, actions.back());
                        });
    }
  }
  content.inputDevContent = std::move(input);
}

void decodeTimers(ProtocolContent &content, const boost::json::object &json, ByteBudget &budget) {
  ProtocolContent::TimerContent timers;
  readMask(json, ProtocolKey::TimerInstalled, timers.timerInstalled);
  if (const auto texts =
          JsonReader::read<std::vector<std::string_view>>(json, ProtocolKey::Timer)) {
    auto &list = timers.timerParaV1List.emplace();
    budget.spendArrayOf<TimerParaV1>(texts->size());
    list.reserve(texts->size());
    for (const auto &text : *texts) {
      list.emplace_back().initialFromRaw(text);
      budget.spendList(list.back().actionMask);
      budget.spendList(list.back().rlyMask);
    }
  }
  if (const auto *lists = JsonReader::array(json, ProtocolKey::TimerPara)) {
    auto &list = timers.timerParaV2List.emplace();
    budget.spendArrayOf<TimerParaV2>(lists->size());
    list.reserve(lists->size());
    forEachNumberList(*lists, ProtocolKey::TimerPara,
                      [&](const std::vector<std::int64_t> &numbers) {
                        auto &timer = list.emplace_back();
                        timer.initialFromRawList(numbers);
                        budget.spendList(timer.userActionMask);
                        budget.spendList(timer.triggerStatus);
                        budget.spendList(timer.triggerMask);
                      });
  }
  content.timerContent = std::move(timers);
}

} // namespace

// Called on their own, the decoders count against a bound of their own.
void ProtocolContent::parseOutputDeviceContent(const boost::json::object &json) {
  ByteBudget budget(ProtocolParser::kMaxMessageBytes);
  decodeOutput(*this, json, budget);
}

void ProtocolContent::parseInputDeviceContent(const boost::json::object &json) {
  ByteBudget budget(ProtocolParser::kMaxMessageBytes);
  decodeInput(*this, json, budget);
}

void ProtocolContent::parseTimerContent(const boost::json::object &json) {
  ByteBudget budget(ProtocolParser::kMaxMessageBytes);
  decodeTimers(*this, json, budget);
}

namespace detail {

std::shared_ptr<ProtocolContent> decodeContent(const boost::json::object &message,
                                               ByteBudget &budget) {
  // Filled where it will live, so that freezing moves nothing.
  auto content = std::make_shared<ProtocolContent>();
  content->parseBaseInfo(message);
  decodeOutput(*content, message, budget);
  decodeInput(*content, message, budget);
  decodeTimers(*content, message, budget);
  return content;
}

} // namespace detail

} // namespace vaxo
