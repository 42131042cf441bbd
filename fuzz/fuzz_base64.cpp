// The lenient decoder must never throw and must agree with the strict one wherever the strict one
// accepts the input; and any bytes must survive an encode and decode.
#include <vaxo/crypto/base64.hpp>

#include "crypto/base64_internal.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);

  std::optional<std::vector<std::uint8_t>> strict;
  try {
    strict = vaxo::Base64::decoder().decode(input);
  } catch (const std::invalid_argument &) {
  }
  const std::vector<std::uint8_t> lenient = vaxo::detail::base64DecodeLenient(input);
  if (strict && *strict != lenient) {
    std::abort();
  }

  const std::vector<std::uint8_t> encoded = vaxo::Base64::encoder().encode(input);
  if (vaxo::Base64::decoder().decode(encoded) !=
      std::vector<std::uint8_t>(input.begin(), input.end())) {
    std::abort();
  }
  return 0;
}
