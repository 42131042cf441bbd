#pragma once

// The "get" that asks the gateway for one named field ("fwVersion", "timer"), which the
// firmware-version and the timer queries both send.

#include <vaxo/protocol/factory_id.hpp>
#include <vaxo/protocol/protocol_key.hpp>
#include <vaxo/protocol/protocol_version.hpp>

#include <string>
#include <string_view>

namespace vaxo::detail {

// The framed command with `field` as the one entry of its "field" list.
std::string fieldQuery(std::string_view sn, ProtocolKey field, FactoryID factoryID,
                       ProtocolVersion protocolVersion);

} // namespace vaxo::detail
