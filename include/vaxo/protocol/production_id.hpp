/*
 * Builds the ProductionID enumeration, which turns the product number of a received message into a
 * named value, from one table of names and 32-bit codes. Codes 101 to 114 are all taken, though
 * scattered over the list, so search the whole table before giving out a number. None is an
 * ordinary entry with a code of its own, not the result for a missing or unrecognised code: in
 * ProtocolContent both of those leave the optional productionID unset.
 */
#pragma once

#include <vaxo/kit/enumeration.hpp>

namespace vaxo {

// The product code a message's "productionID" may carry. The codes are not in ordinal order;
// None (the largest 32-bit value) is produced only by looking that value up.
#define VAXO_PRODUCTION_ID_ENTRIES(X)                                                              \
  X(None, 2147483647)                                                                              \
  X(TavoraMom, 101)                                                                                \
  X(TAVORA_MOM_BOX, 109)                                                                           \
  X(PIRNEX_MOM_BOX, 110)                                                                           \
  X(MIRADEL_MOM_BOX, 111)                                                                          \
  X(GENERIC_MOM_BOX, 113)                                                                          \
  X(LUSTROVEN_MOM_BOX, 114)                                                                        \
  X(MESH_MOM_SOCKET, 191)                                                                          \
  X(MESH_MOM_BOX, 192)                                                                             \
  X(AIR_SENSOR_W, 301)                                                                             \
  X(AIR_SENSOR_PLUS_W, 302)                                                                        \
  X(HALCYRA_102_MOM_PCBA, 102)                                                                     \
  X(HALCYRA_103_MOM_DOORBELL, 103)                                                                 \
  X(PRUVA_MOM_BOX, 104)                                                                            \
  X(BRELMONT_MOM, 105)                                                                             \
  X(ZENDRIK_WIFI_MOM_2_SOCKET, 106)                                                                \
  X(ZENDRIK_WIFI_MOM_1_SOCKET, 107)                                                                \
  X(ODELINE_MOM_BOX, 108)                                                                          \
  X(DRAUMFELD_MOM_BOX, 112)
// With true the codes can be looked up in reverse: 110 gives PIRNEX_MOM_BOX, 115 gives nothing,
// and 2147483647 gives None. That last code is the upper limit of std::int32_t, so the underlying
// number type cannot be made narrower without losing it.
VAXO_ENUM_WITH_RAW(ProductionID, std::int32_t, true, VAXO_PRODUCTION_ID_ENTRIES);
#undef VAXO_PRODUCTION_ID_ENTRIES

} // namespace vaxo
