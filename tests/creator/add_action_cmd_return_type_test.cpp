/*
 * Pins down the hash, equality and text form of AddActionCmdReturnType. Expected hashes are
 * computed independently from a table of folded sequence numbers.
 */
#include <vaxo/creator/add_action_cmd_return_type.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <unordered_set>

namespace vaxo {
namespace {

using R = AddActionCmdReturnType;

// Keeps the low 32 bits of the string hash, so the expected sum wraps at that width.
std::uint32_t textHash(const std::string &text) {
  return static_cast<std::uint32_t>(std::hash<std::string>{}(text));
}

// The hash folds the two halves of seq: 31 * (high ^ low) + hash(cmd), wrapping at 32 bits.
TEST(AddActionCmdReturnType, HashFoldsTheSequenceNumberIntoThirtyTwoBits) {
  struct Case {
    std::int64_t seq;
    std::uint32_t folded;
  };
  // For -1 both halves are all ones and cancel to 0; for 0x0000000100000002 the halves 1 and 2
  // give 3.
  const Case cases[] = {
      {0, 0},
      {999'999'998, 999'999'998},
      {-1, 0},
      {0x0000'0001'0000'0002, 3},
      {std::numeric_limits<std::int64_t>::min(), 0x8000'0000u},
      {0x0000'0000'FFFF'FFFF, 0xFFFF'FFFFu},
  };
  const std::string cmd = "$$${\"cmd\":\"addAction\"}###";
  for (const Case &c : cases) {
    SCOPED_TRACE(c.seq);
    const std::uint32_t expected = 31u * c.folded + textHash(cmd);
    EXPECT_EQ(std::hash<R>{}(R{c.seq, cmd}), std::size_t{expected});
  }
  // Sequence numbers -1 and 0 collide by design of the fold, so equality must tell them apart.
  EXPECT_EQ(std::hash<R>{}(R{-1, cmd}), std::hash<R>{}(R{0, cmd}));
}

TEST(AddActionCmdReturnType, ComparesBothFieldsAndPrintsThem) {
  const R a{17, "$$$x###"};
  EXPECT_EQ(toString(a), "AddActionCmdReturnType(seq=17, cmd=$$$x###)");
  EXPECT_EQ(a, (R{17, "$$$x###"}));
  EXPECT_NE(a, (R{18, "$$$x###"}));
  EXPECT_NE(a, (R{17, "$$$y###"}));
  // The repeated element collapses, leaving two entries.
  EXPECT_EQ((std::unordered_set<R>{a, a, R{18, "$$$x###"}}.size()), 2u);
}

} // namespace
} // namespace vaxo
