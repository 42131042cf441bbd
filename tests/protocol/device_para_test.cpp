/*
 * Checks how DevicePara fills its optional fields from a JSON object. Tables pair message keys
 * with member pointers, so the same loops can build a message, check the filled fields and check
 * that fields stay empty. The small helpers compute expected values independently of the parser.
 * The later tests cover text that cannot be decoded, values of the wrong JSON kind, and the fixed
 * order in which keys are read, which decides what is already stored when an exception leaves
 * initialFromRaw.
 */
#include <vaxo/protocol/device_para.hpp>

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace vaxo {
namespace {

using BitList = std::optional<std::vector<bool>> DevicePara::*;
using Number = std::optional<std::int32_t> DevicePara::*;
using Numbers = std::optional<std::vector<std::int32_t>> DevicePara::*;

// Keys whose value is hex text, decoded to one bool per bit. Table order matters only for the test
// values: the loops that write and check them must walk it the same way. It is not the reading
// order, since index, from the next table, is read between rfInstall and onlineStatus.
const std::pair<const char *, BitList> kMasks[] = {
    {"rfInstall", &DevicePara::rfInstall},
    {"onlineStatus", &DevicePara::onlineStatus},
    {"rlyStatus", &DevicePara::rlyStatus},
    {"rlyAction", &DevicePara::rlyAction},
    {"rlyMask", &DevicePara::rlyMask},
    {"ledStatus", &DevicePara::ledStatus},
    {"ledMask", &DevicePara::ledMask},
    {"onOffRlyMask", &DevicePara::onOffRlyMask},
    {"brightAction", &DevicePara::brightAction},
    {"brightMask", &DevicePara::brightMask},
    {"tempAction", &DevicePara::tempAction},
    {"tempMask", &DevicePara::tempMask},
    {"functionCodeMask", &DevicePara::functionCodeMask},
    {"brightPercentMask", &DevicePara::brightPercentMask},
    {"slowRlyAction", &DevicePara::slowRlyAction},
    {"confMask", &DevicePara::confMask},
    {"curtainMask", &DevicePara::curtainMask},
    {"paraMask", &DevicePara::paraMask},
};
// Keys holding a single 32-bit integer.
const std::pair<const char *, Number> kNumbers[] = {
    {"index", &DevicePara::index},
    {"functionCode", &DevicePara::functionCode},
    {"needAck", &DevicePara::needAck},
};
// Keys holding a list of 32-bit integers. A key added to DevicePara needs a row in the table of
// its kind, or the loops below will not cover it.
const std::pair<const char *, Numbers> kNumberLists[] = {
    {"brightPercent", &DevicePara::brightPercent},
    {"turnOnBrightPercent", &DevicePara::turnOnBrightPercent},
    {"turnOnMode", &DevicePara::turnOnMode},
    {"minBrightPercent", &DevicePara::minBrightPercent},
    {"brightAdjSpeed", &DevicePara::brightAdjSpeed},
    {"onOffBrightAdjSpeed", &DevicePara::onOffBrightAdjSpeed},
    {"slowlyOnBrightAdjSpeed", &DevicePara::slowlyOnBrightAdjSpeed},
    {"slowlyOffBrightAdjSpeed", &DevicePara::slowlyOffBrightAdjSpeed},
    {"curtainAction", &DevicePara::curtainAction},
    {"para", &DevicePara::para},
    {"panelAddr", &DevicePara::panelAddr},
    {"panelAction", &DevicePara::panelAction},
    {"power", &DevicePara::power},
};

// Parses into a fresh DevicePara, so nothing carries over between calls. Tests that check what a
// second read does to earlier values must keep their own object and call initialFromRaw on it
// twice. Text that is not a JSON object throws here, before DevicePara is involved.
DevicePara read(const std::string &json, DeviceTypeSet type = DeviceTypeSet::SonSW_2D) {
  DevicePara para;
  para.initialFromRaw(boost::json::parse(json).as_object(), type);
  return para;
}

// Element i is bit i of n, four entries per hex digit of n.
std::vector<bool> bitsOf(unsigned n) {
  std::vector<bool> out;
  // The body runs at least once, so 0 gives four false entries, matching the single digit that
  // hexOf(0) writes. For 18, hex 12, the low digit 2 gives false, true, false, false and the high
  // digit 1 then gives true, false, false, false.
  do {
    for (int j = 0; j < 4; ++j) {
      out.push_back(((n >> j) & 1u) != 0);
    }
    n >>= 4;
  } while (n != 0);
  return out;
}

// Writes upper-case hex without leading zeros, so the digit count agrees with the length of bitsOf
// for the same number.
std::string hexOf(unsigned n) {
  std::string out;
  do {
    // Digits come out lowest first, so each one goes in at the front: 18 gives "2", then "12".
    out.insert(out.begin(), "0123456789ABCDEF"[n % 16]);
    n /= 16;
  } while (n != 0);
  return out;
}

// Spells out only the leading channels and pads the rest with Off. The parsed list has 32 entries
// however short the text is: two bits for each channel fill 64 bits, or sixteen hex digits.
std::vector<OnOffStatus> channels(std::initializer_list<OnOffStatus> first) {
  std::vector<OnOffStatus> out(first);
  out.resize(32, OnOffStatus::Off);
  return out;
}

// A missing key is no error and leaves its optional empty, which callers can tell apart from a
// zero or an empty list. The device type comes from the argument, not from the message.
TEST(DevicePara, EmptyObjectSetsOnlyTheDeviceType) {
  const auto para = read("{}", DeviceTypeSet::MomSon);
  EXPECT_EQ(para.devType, DeviceTypeSet::MomSon);
  for (const auto &[key, field] : kMasks) {
    EXPECT_FALSE(para.*field) << key;
  }
  for (const auto &[key, field] : kNumbers) {
    EXPECT_FALSE(para.*field) << key;
  }
  for (const auto &[key, field] : kNumberLists) {
    EXPECT_FALSE(para.*field) << key;
  }
  EXPECT_FALSE(para.onOffStatus);
  EXPECT_FALSE(para.powerOnStatus);
  EXPECT_FALSE(para.ver);
}

// Every key gets a value of its own, so a key wired to the wrong field shows.
TEST(DevicePara, EveryKeyFillsItsOwnField) {
  boost::json::object object;
  unsigned n = 1;
  for (const auto &[key, field] : kMasks) {
    // The masks get 1 to 18 as hex. The last three, 16 to 18, need two digits, so lists of eight
    // bits are covered as well as lists of four.
    object[key] = hexOf(n++);
  }
  std::int32_t number = 100;
  for (const auto &[key, field] : kNumbers) {
    object[key] = number++;
  }
  for (const auto &[key, field] : kNumberLists) {
    // The counter runs on from the single numbers, which took 100 to 102, so the lists start at
    // 103: {103, -103, 2147483647}. Each list also covers a negative value and the largest 32-bit
    // integer.
    object[key] = boost::json::array{number, -number, 2147483647};
    ++number;
  }
  object["onOffStatus"] = "9";
  object["powerOnStatus"] = boost::json::array{2};
  object["ver"] = "3.4.5";
  // A devType key in the message must neither override the argument nor raise an error.
  object["devType"] = "ignored";

  DevicePara para;
  para.initialFromRaw(object, DeviceTypeSet::SonDimmer_1D);
  EXPECT_EQ(para.devType, DeviceTypeSet::SonDimmer_1D);
  // Both counters restart and the tables are walked in the same order as above, which brings each
  // key back to the number it was given.
  n = 1;
  for (const auto &[key, field] : kMasks) {
    EXPECT_EQ(para.*field, bitsOf(n++)) << key;
  }
  number = 100;
  for (const auto &[key, field] : kNumbers) {
    EXPECT_EQ(para.*field, number++) << key;
  }
  for (const auto &[key, field] : kNumberLists) {
    EXPECT_EQ(para.*field, (std::vector<std::int32_t>{number, -number, 2147483647})) << key;
    ++number;
  }
  // Hex 9 is binary 1001. The low pair 01 is On for the first channel, and the next pair 10 is
  // Follow for the second.
  EXPECT_EQ(para.onOffStatus, channels({OnOffStatus::On, OnOffStatus::Follow}));
  EXPECT_EQ(para.powerOnStatus, std::vector{OnOffStatus::Follow});
  // Stops the test here if no version was stored, because the next line dereferences the optional.
  ASSERT_TRUE(para.ver);
  EXPECT_EQ(para.ver->getString(), "3.4.5");
}

// The lowest two bits belong to channel 0, the next two to channel 1, and so on, so the text reads
// right to left. Hex 6 is binary 0110: channel 0 gets 10, Follow, and channel 1 gets 01, On.
TEST(DevicePara, OnOffStatusPairsTwoBitsPerChannel) {
  using S = OnOffStatus;
  struct Case {
    const char *hex;
    std::vector<OnOffStatus> states;
  };
  const Case cases[] = {
      {"6", channels({S::Follow, S::On})},
      {"30", channels({S::Off, S::Off, S::Reserve})},
      {"", channels({})},
      {"4", channels({S::Off, S::On})}, // what the gateway relay 1 "on" command sends
      {"c000000000000000",
       [] {
         // The top two bits of sixteen digits, 62 and 63, belong to the last channel, index 31.
         auto v = channels({});
         v[31] = S::Reserve;
         return v;
       }()},
      {"10000000000000000", channels({})}, // bit 64 and above belong to no channel
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(read(std::string(R"({"onOffStatus":")") + c.hex + "\"}").onOffStatus, c.states);
  }

  // A bad digit keeps the states read before, also one past the sixteen digits that count.
  DevicePara para;
  para.initialFromRaw(boost::json::parse(R"({"onOffStatus":"1"})").as_object(),
                      DeviceTypeSet::MomSon);
  // Undecodable text does not throw here, unlike a value of the wrong JSON kind. In the second
  // text the bad digit is the seventeenth from the right, and ignoring it would give Reserve on
  // channel 0 instead of the earlier On.
  for (const char *bad : {R"({"onOffStatus":"G"})", R"({"onOffStatus":"G0000000000000003"})"}) {
    para.initialFromRaw(boost::json::parse(bad).as_object(), DeviceTypeSet::MomSon);
    EXPECT_EQ(para.onOffStatus, channels({S::On})) << bad;
  }
}

TEST(DevicePara, MasksAndPowerOnStates) {
  // Hex 5 is binary 0101, listed from the lowest bit. Empty text gives an empty list, which is
  // distinct from the empty optional of a missing key.
  EXPECT_EQ(read(R"({"rlyStatus":"5"})").rlyStatus, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(read(R"({"rlyStatus":""})").rlyStatus, std::vector<bool>{});

  // A bad digit makes the mask no list, even over a value read before.
  DevicePara para = read(R"({"rlyStatus":"1"})");
  para.initialFromRaw(boost::json::parse(R"({"rlyStatus":"Z1"})").as_object(),
                      DeviceTypeSet::MomSon);
  EXPECT_EQ(para.rlyStatus, std::nullopt);

  // Here each array element is a whole state, not a pair of bits. The values 7 and -1 name no
  // state and are dropped, so later states move up and positions in the result need not match
  // those in the message.
  EXPECT_EQ(read(R"({"powerOnStatus":[1,7,0,3,-1]})").powerOnStatus,
            (std::vector{OnOffStatus::On, OnOffStatus::Off, OnOffStatus::Reserve}));
  EXPECT_EQ(read(R"({"powerOnStatus":[]})").powerOnStatus, std::vector<OnOffStatus>{});

  // Whatever the text holds, a version is stored.
  EXPECT_EQ(read(R"({"ver":"01.2.3"})").ver->getString(), "1.2.3");
  EXPECT_EQ(read(R"({"ver":"1.2"})").ver->getString(), "0.0.0");
  // Numbers may come as decimal text.
  EXPECT_EQ(read(R"({"index":"7","para":["-3"]})").index, 7);
}

// Reading is not all or nothing: an exception leaves the fields read so far in place. A caller
// that catches it holds a partly filled object.
TEST(DevicePara, WrongKindStopsReadingAndKeepsWhatWasRead) {
  struct Case {
    const char *json;
    bool outOfRange;
    BitList filled;    // read before the bad key
    BitList untouched; // after it
  };
  // The second case shows the order: rfInstall is stored, index throws on null, and onlineStatus
  // stays empty although the message lists it first. In the third, 2147483648 is one above the
  // 32-bit maximum, which raises out_of_range rather than invalid_argument.
  const Case cases[] = {
      {R"({"rfInstall":5})", false, nullptr, &DevicePara::onlineStatus},
      {R"({"onlineStatus":"1","rfInstall":"1","index":null})", false, &DevicePara::rfInstall,
       &DevicePara::onlineStatus},
      {R"({"rfInstall":"1","index":2147483648})", true, &DevicePara::rfInstall, nullptr},
      // "onOffRlyMask" is read before "onOffStatus", whatever the message's key order.
      {R"({"onOffStatus":5,"onOffRlyMask":"1","brightAction":"1"})", false,
       &DevicePara::onOffRlyMask, &DevicePara::brightAction},
      {R"({"rlyMask":"1","brightPercent":[1,"x"]})", false, &DevicePara::rlyMask, nullptr},
      {R"({"brightPercent":[1,null]})", false, nullptr, nullptr},
      {R"({"powerOnStatus":[1.5],"confMask":"1"})", false, &DevicePara::confMask, nullptr},
      {R"({"curtainMask":"1","ver":5})", false, &DevicePara::curtainMask, nullptr},
      {R"({"ledMask":{}})", false, nullptr, nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.json);
    const auto object = boost::json::parse(c.json).as_object();
    DevicePara para;
    // The two exception types are siblings under std::logic_error, so neither expectation would
    // accept the other type.
    if (c.outOfRange) {
      EXPECT_THROW(para.initialFromRaw(object, DeviceTypeSet::SonIR), std::out_of_range);
    } else {
      EXPECT_THROW(para.initialFromRaw(object, DeviceTypeSet::SonIR), std::invalid_argument);
    }
    // The device type is stored even when reading fails.
    EXPECT_EQ(para.devType, DeviceTypeSet::SonIR);
    // A null member pointer means the case has nothing to check on that side. It must not be
    // applied to the object, hence the guards.
    if (c.filled != nullptr) {
      EXPECT_TRUE(para.*c.filled);
    }
    if (c.untouched != nullptr) {
      EXPECT_FALSE(para.*c.untouched);
    }
  }
}

// With several bad values, the one whose key comes first in the reading order raises, whatever the
// order of the keys in the message; the fields after it stay unread.
TEST(DevicePara, FirstBadKeyInReadingOrderRaises) {
  struct Case {
    const char *json;
    const char *raisingKey;
  };
  const Case cases[] = {
      {R"({"index":2147483648,"rfInstall":5})", "rfInstall"},
      {R"({"power":"x","ver":1,"index":2147483648,"rlyMask":"1"})", "index"},
      {R"({"onOffStatus":[],"onOffRlyMask":{}})", "onOffRlyMask"},
      {R"({"ver":null,"brightPercent":[1,"-"],"para":true})", "brightPercent"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.json);
    DevicePara para;
    try {
      para.initialFromRaw(boost::json::parse(c.json).as_object(), DeviceTypeSet::SonIR);
      ADD_FAILURE() << "no exception";
    } catch (const std::exception &e) {
      // The key is searched for with its quotes, so a longer key that merely contains it, such as
      // brightPercentMask for brightPercent, does not count as a match.
      EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.raisingKey + "\""),
                std::string::npos)
          << e.what();
    }
    // Matters for the second case, the one whose message carries a valid rlyMask: index fails
    // first, so the mask is never reached.
    EXPECT_FALSE(para.rlyMask);
  }
}

} // namespace
} // namespace vaxo
