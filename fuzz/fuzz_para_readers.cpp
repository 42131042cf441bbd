// Runs the object readers of the report records over arbitrary JSON: only the reader's two
// documented exceptions may leave them, and nothing may crash.
#include <vaxo/protocol/device_para.hpp>
#include <vaxo/protocol/trigger_para.hpp>
#include <vaxo/protocol/user_action_para.hpp>

#include "json_input.hpp"
#include "kit/json_reader.hpp"

#include <cstddef>
#include <cstdint>

using vaxo::fuzz::documentedErrorsOnly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const auto input = vaxo::fuzz::jsonObjectOf(data, size);
  if (!input) {
    return 0;
  }
  const auto &object = *input;

  documentedErrorsOnly([&] {
    vaxo::DevicePara para;
    para.initialFromRaw(object, vaxo::DeviceTypeSet::MomSon);
  });
  documentedErrorsOnly([&] {
    vaxo::TriggerPara trigger;
    trigger.initialFromRawJsonObject(object);
  });
  documentedErrorsOnly([&] {
    vaxo::UserActionPara action;
    action.initialFromRawJsonObject(object);
  });
  // The list forms, fed from the report lists where the input holds them.
  documentedErrorsOnly([&] {
    const auto lists =
        vaxo::detail::JsonReader::read<std::vector<std::vector<std::int64_t>>>(object, "trigger");
    for (const auto &list : lists.value_or(std::vector<std::vector<std::int64_t>>{})) {
      vaxo::TriggerPara trigger;
      trigger.initialFromRawList(list);
    }
  });
  documentedErrorsOnly([&] {
    const auto lists = vaxo::detail::JsonReader::read<std::vector<std::vector<std::int64_t>>>(
        object, "userAction");
    for (const auto &list : lists.value_or(std::vector<std::vector<std::int64_t>>{})) {
      vaxo::UserActionPara action;
      action.initialFromRawList(list);
    }
  });
  return 0;
}
