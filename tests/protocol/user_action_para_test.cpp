/*
 * Checks both ways to fill a UserActionPara: from a list of five fixed numbers followed by any
 * count of parameter words, and from a JSON object read by key. The small helpers start from a
 * fresh object each time, so what a test sees comes from that one input. Parameter words are
 * compared by their 64 raw bits, which makes signed and unsigned spellings of one word equal. The
 * tests keep a null word list apart from an empty one, since the two arise from different input.
 */
#include <vaxo/protocol/user_action_para.hpp>

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace vaxo {
namespace {

// Passes a null paraList on as nullopt, so that a test can tell "not given" from "given with no
// words".
std::optional<std::vector<std::uint64_t>> words(const UserActionPara &a) {
  if (!a.paraList) {
    return std::nullopt;
  }
  std::vector<std::uint64_t> out;
  for (const auto &p : *a.paraList) {
    out.push_back(p.getRawValue());
  }
  return out;
}

UserActionPara fromList(std::vector<std::int64_t> list) {
  UserActionPara a;
  a.initialFromRawList(list);
  return a;
}

UserActionPara fromObject(const char *json) {
  UserActionPara a;
  a.initialFromRawJsonObject(boost::json::parse(json).as_object());
  return a;
}

TEST(UserActionPara, ListForm) {
  // By position: action index, device type, relay action, relay mask, parameter mask, then the
  // words.
  auto a = fromList({7, 4, 1, 1, 1, 100, 200});
  EXPECT_EQ(a.actionIndex, 7);
  EXPECT_EQ(a.devType, DeviceTypeSet::SonSW_1D);
  EXPECT_EQ(a.rlyAction, std::vector<bool>{true});
  EXPECT_EQ(a.rlyMask, std::vector<bool>{true});
  EXPECT_EQ(a.paraMask, std::vector<bool>{true});
  EXPECT_EQ(words(a), (std::vector<std::uint64_t>{100, 200}));

  // Words keep all 64 bits, and their count does not follow the mask.
  a = fromList({-1, 999, 5, 6, 1, -1, 2, 3});
  // An unknown type code gives Unknown here. Masks are as long as their highest set bit: 5 is 101
  // and 6 is 110, read from the lowest bit up. Three words follow although the mask marks just
  // one.
  EXPECT_EQ(a.actionIndex, -1);
  EXPECT_EQ(a.devType, DeviceTypeSet::Unknown);
  EXPECT_EQ(a.rlyAction, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(a.rlyMask, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(words(a), (std::vector<std::uint64_t>{~std::uint64_t{0}, 2, 3}));

  // No parameter mask (zero, or a negative number) means no words.
  for (const std::int64_t mask : {0, -1}) {
    SCOPED_TRACE(mask);
    a = fromList({7, 4, 1, 1, mask, 100, 200});
    EXPECT_EQ(words(a), std::vector<std::uint64_t>{});
  }
  // Five numbers are enough; a zero mask still yields one false entry.
  EXPECT_EQ(fromList({7, 4, 1, 1, 0}).paraMask, std::vector<bool>{false});

  // Four numbers are one short, so none is taken: the index stays 0 rather than 7, and the
  // optionals stay null.
  a = fromList({7, 4, 1, 1});
  EXPECT_EQ(a.actionIndex, 0);
  EXPECT_EQ(a.devType, DeviceTypeSet::Unknown);
  EXPECT_FALSE(a.rlyAction);
  EXPECT_FALSE(a.paraList);
}

TEST(UserActionPara, ObjectForm) {
  // A hex digit always gives four entries, so "5" ends in a false entry that the list form's 5
  // does not have. Words may be numbers or decimal strings.
  auto a = fromObject(R"({"actionIndex":-1,"devType":4,"rlyAction":"5","rlyMask":"F",
                          "para":[1,"2"],"paraMask":"1"})");
  EXPECT_EQ(a.actionIndex, -1);
  EXPECT_EQ(a.devType, DeviceTypeSet::SonSW_1D);
  EXPECT_EQ(a.rlyAction, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(a.rlyMask, std::vector<bool>(4, true));
  EXPECT_EQ(words(a), (std::vector<std::uint64_t>{1, 2}));
  EXPECT_EQ(a.paraMask, (std::vector<bool>{true, false, false, false}));

  EXPECT_EQ(words(fromObject(R"({"para":[]})")), std::vector<std::uint64_t>{});
  a = fromObject(R"({"devType":999})");
  EXPECT_FALSE(a.paraList);
  EXPECT_EQ(a.devType, DeviceTypeSet::Unknown);

  // A bad digit keeps the mask, and the later keys are still read.
  a.initialFromRawJsonObject(boost::json::parse(R"({"rlyMask":"1"})").as_object());
  a.initialFromRawJsonObject(boost::json::parse(R"({"rlyMask":"x","paraMask":"2"})").as_object());
  EXPECT_EQ(a.rlyMask, (std::vector<bool>{true, false, false, false}));
  EXPECT_EQ(a.paraMask, (std::vector<bool>{false, true, false, false}));
}

// The command side writes parameter words as signed 64-bit numbers; a word read back in either
// spelling keeps its bits.
TEST(UserActionPara, ParaWordsReadSignedOrUnsigned) {
  // -1 and 18446744073709551615 are both 64 ones; -9223372036854775808 and 9223372036854775808 are
  // both bit 63 alone.
  const auto a = fromObject(R"({"para":[-1,18446744073709551615,"-9223372036854775808",
                                        9223372036854775808,"9223372036854775807"]})");
  EXPECT_EQ(words(a), (std::vector<std::uint64_t>{~std::uint64_t{0}, ~std::uint64_t{0},
                                                  std::uint64_t{1} << 63, std::uint64_t{1} << 63,
                                                  (std::uint64_t{1} << 63) - 1}));
}

TEST(UserActionPara, ObjectFormErrorsKeepEarlierKeys) {
  struct Case {
    const char *json;
    bool outOfRange;
  };
  // A string one past either 64-bit limit is out of range, but the same size as a bare number is
  // an invalid argument. The type code 2147483648 is 2^31, one more than a signed 32-bit number
  // holds.
  const Case cases[] = {
      {R"({"actionIndex":3,"para":[1.5]})", false},
      {R"({"actionIndex":3,"para":[18446744073709551616]})", false}, // only a double remains
      {R"({"actionIndex":3,"para":["18446744073709551616"]})", true},
      {R"({"actionIndex":3,"para":["-9223372036854775809"]})", true},
      {R"({"actionIndex":3,"para":5})", false},
      {R"({"actionIndex":3,"para":[null]})", false},
      {R"({"actionIndex":3,"rlyAction":1})", false},
      {R"({"actionIndex":3,"devType":2147483648})", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.json);
    const auto object = boost::json::parse(c.json).as_object();
    UserActionPara a;
    if (c.outOfRange) {
      EXPECT_THROW(a.initialFromRawJsonObject(object), std::out_of_range);
    } else {
      EXPECT_THROW(a.initialFromRawJsonObject(object), std::invalid_argument);
    }
    EXPECT_EQ(a.actionIndex, 3);
    // A bad word leaves the whole list null; words are not kept up to the point of failure.
    EXPECT_FALSE(a.paraList);
    EXPECT_FALSE(a.paraMask);
  }
  EXPECT_THROW(fromObject(R"({"actionIndex":2147483648})"), std::out_of_range);
}

} // namespace
} // namespace vaxo
