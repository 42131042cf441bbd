#include <vaxo/creator/add_action_cmd_return_type.hpp>

namespace vaxo {
namespace {

// The two halves of the number folded into 32 bits, so numbers that differ only in a sign
// extension (0 and -1, for example) hash alike.
std::uint32_t foldedHash(std::int64_t number) noexcept {
  const auto bits = static_cast<std::uint64_t>(number);
  return static_cast<std::uint32_t>(bits ^ (bits >> 32));
}

} // namespace
} // namespace vaxo

std::size_t std::hash<vaxo::AddActionCmdReturnType>::operator()(
    const vaxo::AddActionCmdReturnType &value) const noexcept {
  const auto textHash = static_cast<std::uint32_t>(std::hash<std::string>{}(value.cmd));
  return std::uint32_t{31} * vaxo::foldedHash(value.seq) + textHash;
}
