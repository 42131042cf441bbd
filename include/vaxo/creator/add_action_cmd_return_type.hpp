#pragma once

#include <vaxo/kit/record.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vaxo {

// One "addAction" command together with the sequence number drawn for it, so that the caller
// can recognise the gateway's acknowledgement of exactly this command.
struct AddActionCmdReturnType {
  // The "seq" written into the command.
  std::int64_t seq = 0;
  // The framed text, ready to send.
  std::string cmd;
  VAXO_VALUE_RECORD(AddActionCmdReturnType, seq, cmd)
};

} // namespace vaxo

// 31 * h + the hash of `cmd` in wrapping 32-bit arithmetic, where h folds the two halves of
// `seq` into 32 bits by exclusive-or. The record's generic hash would take `seq` whole.
template <> struct std::hash<vaxo::AddActionCmdReturnType> {
  std::size_t operator()(const vaxo::AddActionCmdReturnType &value) const noexcept;
};
