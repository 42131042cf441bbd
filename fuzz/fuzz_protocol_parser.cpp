// Parses arbitrary JSON objects into their content: only the strict reader's two documented
// exceptions may leave ProtocolParser::parse, and nothing may crash.
#include <vaxo/parser/protocol_parser.hpp>

#include "json_input.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  if (const auto object = vaxo::fuzz::jsonObjectOf(data, size)) {
    vaxo::fuzz::documentedErrorsOnly(
        [&] { static_cast<void>(vaxo::ProtocolParser::parse(*object)); });
  }
  return 0;
}
