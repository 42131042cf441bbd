/*
 * Builds the FactoryID enumeration from a single table that pairs each enumerator name with its
 * 32-bit number. The table is a macro that takes another macro X, so a name and its number are
 * written once, side by side, and cannot drift apart. ProtocolContent holds the result as an
 * optional: a "factoryID" number that the table lacks leaves that field unset, just as an absent
 * key does, so a new number needs an entry here before the two cases can be told apart.
 */
#pragma once

#include <vaxo/kit/enumeration.hpp>

namespace vaxo {

// The code of the firm whose app is talking, carried in every command's "factoryID".
#define VAXO_FACTORY_ID_ENTRIES(X)                                                                 \
  X(TAVORA, 135808)                                                                                \
  X(TAVORA_NEUTRAL, 123456)                                                                        \
  X(BRELMONT, 279864)                                                                              \
  X(QEX, 342550)                                                                                   \
  X(FARNOVA, 406307)                                                                               \
  X(ODELINE, 527484)                                                                               \
  X(PRUVA, 617918)                                                                                 \
  X(HALCYRA, 779049)                                                                               \
  X(ZENDRIK, 821436)                                                                               \
  X(PIRNEX, 973658)                                                                                \
  X(MIRADEL, 758142)                                                                               \
  X(DRAUMFELD, 584016)                                                                             \
  X(LUSTROVEN, 639184)                                                                             \
  X(NEBRALT, 423464)                                                                               \
  X(OSKAVA, 245803)                                                                                \
  X(ZOQ, 235149)                                                                                   \
  X(RAMBRO, 987953)                                                                                \
  X(UPRELLA, 365109)                                                                               \
  X(GANTELO, 878770)
// The table must still be defined at this point, because the preprocessor expands it here and not
// where it is written; the #undef has to come after. The argument true asks for the lookup from
// number to enumerator that decoding needs: 342550 gives QEX, while 342551 matches no entry. Keep
// every number unique, or that lookup has no single answer.
VAXO_ENUM_WITH_RAW(FactoryID, std::int32_t, true, VAXO_FACTORY_ID_ENTRIES);
#undef VAXO_FACTORY_ID_ENTRIES

} // namespace vaxo
