/*
 * Checks how a UserActionPara, with its relay, action and parameter masks and its packed list of
 * words, unfolds into the per-appliance entries of a UserAction. A table drives most of it: each
 * row becomes a parameter object, the result is flattened into plain tuples, and those are
 * compared with the expected ones. Switches and dimmers take one word per set parameter bit, while
 * colour lamps combine several words into one value.
 */
#include <vaxo/sdk/user_action.hpp>

#include "support/test_data.hpp"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace vaxo {
namespace {

using test::boolsAt;
using Mask = std::optional<std::vector<bool>>;
// (applianceIndex, action, raw parameter word) of one entry.
using Entry = std::tuple<std::int32_t, bool, std::uint64_t>;

// Flattens the entries into tuples that compare by value. An absent list stays nullopt, so a row
// can tell "no list" from "a list without entries".
std::optional<std::vector<Entry>> entriesOf(const UserAction &action) {
  if (!action.applianceParaList) {
    return std::nullopt;
  }
  std::vector<Entry> out;
  for (const auto &e : *action.applianceParaList) {
    out.emplace_back(e.applianceIndex, e.action, e.para.getRawValue());
  }
  return out;
}

std::vector<ParaStructure> words(std::initializer_list<std::uint64_t> raws) {
  std::vector<ParaStructure> out;
  for (const auto r : raws) {
    out.emplace_back(r);
  }
  return out;
}

TEST(UserAction, TakesTypeAndIndex) {
  UserActionPara p;
  p.devType = DeviceTypeSet::SonSW_3D;
  p.actionIndex = 7;
  const UserAction action(p);
  EXPECT_EQ(action.devType, DeviceTypeSet::SonSW_3D);
  EXPECT_EQ(action.actionIndex, 7);
}

// A list needs a relay mask and a parameter mask that is not empty. Its length then follows the
// relay mask, clear bits included, except for colour lamps. An action is true only where both the
// relay bit and the action bit are set; a position past the end of the action mask counts as
// false.
TEST(UserAction, OneEntryPerRelayPositionWithPackedWords) {
  struct Case {
    const char *what;
    DeviceTypeSet devType;
    // In the masks nullopt means the field is absent, which is a different input from an empty
    // vector; the table has a row for each in the parameter mask.
    Mask rlyMask;
    Mask rlyAction;
    Mask paraMask;
    std::optional<std::vector<ParaStructure>> paraList;
    std::optional<std::vector<Entry>> expected;
  };
  // Words are handed out in order to the set parameter bits, not looked up by position: bits 1 and
  // 3 with words 20 and 80 give entry 1 the 20 and entry 3 the 80. For colour lamps the first word
  // is the lowest byte, so 0x11, 0x22, 0x33, 0x44 become 0x44332211, and the entries stop at the
  // first set parameter bit, here position 1 of four.
  const Case cases[] = {
      {"three-gang switch: relay actions end at index 0",
       DeviceTypeSet::SonSW_3D,
       boolsAt(3, {0, 2}),
       boolsAt(1, {0}),
       boolsAt(3, {2}),
       words({70}),
       {{{0, true, 0}, {1, false, 0}, {2, false, 70}}}},
      {"words packed in ascending bit order",
       DeviceTypeSet::SonDimmer_3D,
       boolsAt(4, {0, 1, 2, 3}),
       boolsAt(4, {0, 1, 2, 3}),
       boolsAt(4, {1, 3}),
       words({20, 80}),
       {{{0, true, 0}, {1, true, 20}, {2, true, 0}, {3, true, 80}}}},
      {"an unset relay bit drops its action",
       DeviceTypeSet::SonSW_2D,
       boolsAt(2, {1}),
       boolsAt(2, {0, 1}),
       boolsAt(2, {0}),
       words({5}),
       {{{0, false, 5}, {1, true, 0}}}},
      {"words run out: a word of 0",
       DeviceTypeSet::SonDimmer_3D,
       boolsAt(3, {0, 1, 2}),
       boolsAt(3, {0, 1, 2}),
       boolsAt(3, {0, 1, 2}),
       words({11}),
       {{{0, true, 11}, {1, true, 0}, {2, true, 0}}}},
      {"no words at all",
       DeviceTypeSet::SonDimmer_1D,
       boolsAt(1, {0}),
       boolsAt(1, {0}),
       boolsAt(1, {0}),
       std::nullopt,
       {{{0, true, 0}}}},
      {"parameter mask shorter than the relay mask",
       DeviceTypeSet::SonSW_3D,
       boolsAt(3, {0, 1, 2}),
       std::nullopt,
       boolsAt(1, {0}),
       words({9, 10}),
       {{{0, false, 9}, {1, false, 0}, {2, false, 0}}}},
      {"no parameter mask", DeviceTypeSet::SonSW_3D, boolsAt(3, {0, 1, 2}), boolsAt(3, {0}),
       std::nullopt, words({1}), std::nullopt},
      {"empty parameter mask", DeviceTypeSet::SonSW_3D, boolsAt(3, {0, 1, 2}), boolsAt(3, {0}),
       std::vector<bool>{}, words({1}), std::nullopt},
      {"no relay mask", DeviceTypeSet::SonSW_3D, std::nullopt, boolsAt(3, {0}), boolsAt(3, {0}),
       words({1}), std::nullopt},
      {"RGBW lamp: five words are the colour bytes",
       DeviceTypeSet::SonRGBWLED,
       boolsAt(1, {0}),
       boolsAt(1, {0}),
       boolsAt(1, {0}),
       words({0x11, 0x22, 0x33, 0x44, 0x55}),
       {{{0, true, 0x5544332211}}}},
      {"RGB lamp: four words leave W at 0",
       DeviceTypeSet::SonRGBLED,
       boolsAt(1, {0}),
       boolsAt(1, {0}),
       boolsAt(1, {0}),
       words({0x11, 0x22, 0x33, 0x44}),
       {{{0, true, 0x44332211}}}},
      {"colour lamp: fewer than four words give 0",
       DeviceTypeSet::SonRGBWLED,
       boolsAt(1, {0}),
       boolsAt(1, {0}),
       boolsAt(1, {0}),
       words({1, 2, 3}),
       {{{0, true, 0}}}},
      {"colour lamp: the list ends at the first parameter bit",
       DeviceTypeSet::SonRGBWLED,
       boolsAt(4, {0, 1, 2, 3}),
       boolsAt(4, {0, 1, 2, 3}),
       boolsAt(4, {1, 3}),
       words({1, 2, 3, 4}),
       {{{0, true, 0}, {1, true, 0x04030201}}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    UserActionPara p;
    p.devType = c.devType;
    p.rlyMask = c.rlyMask;
    p.rlyAction = c.rlyAction;
    p.paraMask = c.paraMask;
    p.paraList = c.paraList;
    // Compares optionals, so a row expecting nullopt fails if a list comes out, even an empty one.
    EXPECT_EQ(entriesOf(UserAction(p)), c.expected);
  }
}

} // namespace
} // namespace vaxo
