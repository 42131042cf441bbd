// Runs the object readers of the report records over arbitrary JSON: only the reader's two
// documented exceptions may leave them, and nothing may crash.
#include <vaxo/protocol/device_para.hpp>
#include <vaxo/protocol/trigger_para.hpp>
#include <vaxo/protocol/user_action_para.hpp>

#include "kit/json_reader.hpp"

#include <boost/json/parse.hpp>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace {

template <class F> void documentedErrorsOnly(F &&read) {
  try {
    read();
  } catch (const std::invalid_argument &) {
  } catch (const std::out_of_range &) {
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  boost::system::error_code ec;
  const auto value = boost::json::parse(text, ec);
  if (ec || !value.is_object()) {
    return 0;
  }
  const auto &object = value.get_object();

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
