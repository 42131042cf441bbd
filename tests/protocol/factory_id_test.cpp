/*
 * Pins each factory name to its raw number through the shared enum table helper, then checks that
 * numbers outside the table give no value.
 */
#include <vaxo/protocol/factory_id.hpp>

#include "support/enum_table.hpp"

#include <gtest/gtest.h>

namespace vaxo {
namespace {

TEST(FactoryID, Table) {
  test::expectEnumTable<FactoryID>({
      {"TAVORA", 135808},    {"TAVORA_NEUTRAL", 123456}, {"BRELMONT", 279864},
      {"QEX", 342550},       {"FARNOVA", 406307},        {"ODELINE", 527484},
      {"PRUVA", 617918},     {"HALCYRA", 779049},        {"ZENDRIK", 821436},
      {"PIRNEX", 973658},    {"MIRADEL", 758142},        {"DRAUMFELD", 584016},
      {"LUSTROVEN", 639184}, {"NEBRALT", 423464},        {"OSKAVA", 245803},
      {"ZOQ", 235149},       {"RAMBRO", 987953},         {"UPRELLA", 365109},
      {"GANTELO", 878770},
  });
}

TEST(FactoryID, UnknownRaw) {
  // 123457 is one above a listed number and -123456 is a listed number negated, so neither a near
  // match nor a lost sign may pass.
  for (const std::int32_t miss : {0, -123456, 123457}) {
    EXPECT_EQ(fromRaw<FactoryID>(miss), std::nullopt);
  }
}

} // namespace
} // namespace vaxo
