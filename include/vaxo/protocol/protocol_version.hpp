#pragma once

#include <vaxo/kit/enumeration.hpp>

namespace vaxo {

// The value of "protocolVersion". V2 marks an L1 envelope, V3 an L2 envelope.
#define VAXO_PROTOCOL_VERSION_ENTRIES(X) X(V0, 0) X(V1, 1) X(V2, 2) X(V3, 3)
VAXO_ENUM_WITH_RAW(ProtocolVersion, std::int32_t, true, VAXO_PROTOCOL_VERSION_ENTRIES);
#undef VAXO_PROTOCOL_VERSION_ENTRIES

} // namespace vaxo
