#include <vaxo/parser/protocol_parser.hpp>

namespace vaxo {

std::shared_ptr<const ProtocolContent>
ProtocolParser::parse(const boost::json::object &jsonObject) {
  // Filled where it will live, so that freezing moves nothing: once this handle to const is
  // returned nobody can change the content.
  auto content = std::make_shared<ProtocolContent>();
  // The input decoder reads the command from the base part, so the order is fixed.
  content->parseBaseInfo(jsonObject);
  content->parseOutputDeviceContent(jsonObject);
  content->parseInputDeviceContent(jsonObject);
  content->parseTimerContent(jsonObject);
  return content;
}

} // namespace vaxo
