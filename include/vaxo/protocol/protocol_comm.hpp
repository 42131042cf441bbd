#pragma once

#include <vaxo/kit/enumeration.hpp>

namespace vaxo {

// The frame markers: commands are written between WanPrefix and Suffix; a received message may
// start after either prefix.
#define VAXO_PROTOCOL_COMM_ENTRIES(X)                                                              \
  X(LanPrefix, "@@@")                                                                              \
  X(WanPrefix, "$$$")                                                                              \
  X(Suffix, "###")
VAXO_ENUM_WITH_RAW(ProtocolComm, std::string_view, false, VAXO_PROTOCOL_COMM_ENTRIES);
#undef VAXO_PROTOCOL_COMM_ENTRIES

} // namespace vaxo
