/*
 * Pins the two prefixes and the suffix, whose raw values are three-character texts instead of
 * numbers.
 */
#include <vaxo/protocol/protocol_comm.hpp>

#include "support/enum_table.hpp"

#include <gtest/gtest.h>

namespace vaxo {
namespace {

TEST(ProtocolComm, Table) {
  test::expectEnumTable<ProtocolComm>({
      {"LanPrefix", "@@@"},
      {"WanPrefix", "$$$"},
      {"Suffix", "###"},
  });
}

} // namespace
} // namespace vaxo
