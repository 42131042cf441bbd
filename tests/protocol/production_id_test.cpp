/*
 * Pins each product name to its raw number and checks that unlisted numbers give no product. None
 * is the largest int32, so 0 is an unknown number and not None.
 */
#include <vaxo/protocol/production_id.hpp>

#include "support/enum_table.hpp"

#include <gtest/gtest.h>

namespace vaxo {
namespace {

TEST(ProductionID, Table) {
  test::expectEnumTable<ProductionID>({
      {"None", 2147483647},
      {"TavoraMom", 101},
      {"TAVORA_MOM_BOX", 109},
      {"PIRNEX_MOM_BOX", 110},
      {"MIRADEL_MOM_BOX", 111},
      {"GENERIC_MOM_BOX", 113},
      {"LUSTROVEN_MOM_BOX", 114},
      {"MESH_MOM_SOCKET", 191},
      {"MESH_MOM_BOX", 192},
      {"AIR_SENSOR_W", 301},
      {"AIR_SENSOR_PLUS_W", 302},
      {"HALCYRA_102_MOM_PCBA", 102},
      {"HALCYRA_103_MOM_DOORBELL", 103},
      {"PRUVA_MOM_BOX", 104},
      {"BRELMONT_MOM", 105},
      {"ZENDRIK_WIFI_MOM_2_SOCKET", 106},
      {"ZENDRIK_WIFI_MOM_1_SOCKET", 107},
      {"ODELINE_MOM_BOX", 108},
      {"DRAUMFELD_MOM_BOX", 112},
  });
}

TEST(ProductionID, UnknownRaw) {
  // The smallest int32 is written as a subtraction because 2147483648 does not fit in an int, and
  // a braced list needs one common type.
  for (const std::int32_t miss : {0, 100, 115, -2147483647 - 1}) {
    EXPECT_EQ(fromRaw<ProductionID>(miss), std::nullopt);
  }
}

} // namespace
} // namespace vaxo
