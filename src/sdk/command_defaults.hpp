#pragma once

#include <vaxo/protocol/factory_id.hpp>
#include <vaxo/protocol/protocol_version.hpp>

namespace vaxo::detail {

// What every high-level command is built with.
inline constexpr FactoryID kCommandFactoryID = FactoryID::TAVORA_NEUTRAL;
inline constexpr ProtocolVersion kCommandVersion = ProtocolVersion::V2;

} // namespace vaxo::detail
