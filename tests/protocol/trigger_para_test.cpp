/*
 * Checks that a TriggerPara can be filled from two inputs: a list of ten integers read by
 * position, and a JSON object read by key. The list is taken whole or not at all, depending on its
 * length, while the object form sets just the keys it finds and leaves the other fields as they
 * were. In both, masks become bool lists with the lowest bit first. The failure tests show that an
 * object is read key by key, with no rollback of what was set before an error.
 */
#include <vaxo/protocol/trigger_para.hpp>

#include <boost/json/parse.hpp>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/test_data.hpp"

namespace vaxo {
namespace {

using vaxo::test::boolsAt;

// An unset field is a null optional, so a field holding 0 or an empty mask would fail here.
void expectAllNull(const TriggerPara &t) {
  EXPECT_FALSE(t.inputDeviceIndex);
  EXPECT_FALSE(t.inputDeviceType);
  EXPECT_FALSE(t.triggerIndex);
  EXPECT_FALSE(t.subIndex);
  EXPECT_FALSE(t.userActionMask);
  EXPECT_FALSE(t.defaultActionMask);
  EXPECT_FALSE(t.triggerStatus);
  EXPECT_FALSE(t.triggerMask);
  EXPECT_FALSE(t.delay);
}

TEST(TriggerPara, ListFormOfTenNumbers) {
  TriggerPara t;
  t.initialFromRawList(std::vector<std::int64_t>{1, 4, 2, 0, 5, 0, 0, 3, 3, 10});
  EXPECT_EQ(t.inputDeviceIndex, 1);
  EXPECT_EQ(t.inputDeviceType, DeviceTypeSet::SonSW_1D);
  EXPECT_EQ(t.triggerIndex, 2);
  EXPECT_EQ(t.subIndex, 0);
  // The fifth number fills entries 0 to 31 and the sixth entries 32 to 63. 5 is binary 101, which
  // sets entries 0 and 2, and the zero after it still adds its 32 false entries.
  EXPECT_EQ(t.userActionMask, boolsAt(64, {0, 2}));
  // A zero mask is one false entry, not an empty list; 3 in the next two masks gives two true
  // entries.
  EXPECT_EQ(t.defaultActionMask, std::vector<bool>{false});
  EXPECT_EQ(t.triggerStatus, (std::vector<bool>{true, true}));
  EXPECT_EQ(t.triggerMask, (std::vector<bool>{true, true}));
  EXPECT_EQ(t.delay, 10);
}

TEST(TriggerPara, ListFormNumbersAndLengths) {
  // A code that names no device type leaves just that field null; the numbers behind it are still
  // read.
  for (const std::int64_t code : {0, 38, -1}) {
    SCOPED_TRACE(code);
    TriggerPara t;
    t.initialFromRawList(std::vector<std::int64_t>{1, code, 2, 0, 5, 0, 0, 3, 3, 10});
    EXPECT_FALSE(t.inputDeviceType);
    EXPECT_EQ(t.triggerIndex, 2);
    EXPECT_EQ(t.delay, 10);
  }

  // Only the low 32 bits of the index numbers count; the upper word fills actions 32 to 63.
  TriggerPara t;
  // The first number, 2^32 + 7, is cut to 7 and 0xFFFFFFFF becomes -1. The upper word 0x80000001
  // has bits 0 and 31 set, which land at entries 32 and 63.
  t.initialFromRawList(std::vector<std::int64_t>{
      (std::int64_t{1} << 32) | 7, -1, std::int64_t{0xFFFFFFFF}, -2, 1, 0x80000001, 0, 0, 0, -30});
  EXPECT_EQ(t.inputDeviceIndex, 7);
  EXPECT_EQ(t.triggerIndex, -1);
  EXPECT_EQ(t.subIndex, -2);
  EXPECT_EQ(t.userActionMask, boolsAt(64, {0, 32, 63}));
  EXPECT_EQ(t.delay, -30);

  // A first number beyond 32 bits keeps its higher entries, behind the second number's.
  t.initialFromRawList(
      std::vector<std::int64_t>{0, 0, 0, 0, (std::int64_t{1} << 32) | 1, 0, 0, 0, 0, 0});
  EXPECT_EQ(t.userActionMask, boolsAt(65, {0, 64}));

  // A list that is not exactly ten long is ignored without an exception, even when it is just one
  // short or one over.
  for (const std::size_t size : {0u, 9u, 11u}) {
    SCOPED_TRACE(size);
    TriggerPara untouched;
    untouched.initialFromRawList(std::vector<std::int64_t>(size, 1));
    expectAllNull(untouched);
  }
}

TEST(TriggerPara, ObjectFormReadsPresentKeys) {
  auto read = [](const char *json) {
    TriggerPara t;
    t.initialFromRawJsonObject(boost::json::parse(json).as_object());
    return t;
  };
  auto t = read(R"({"triggerIndex":3,"delay":30,"subIndex":4,"inputDeviceType":4})");
  EXPECT_EQ(t.triggerIndex, 3);
  EXPECT_EQ(t.delay, 30);
  // With the two accepted keys cleared, the remaining fields must be null, which shows that
  // subIndex and inputDeviceType in the object were passed over.
  t.triggerIndex.reset();
  t.delay.reset();
  expectAllNull(t);

  // Index values may also be strings. Masks are hex text with four entries per digit: "21" is 33,
  // so bits 0 and 5 of eight are set. An empty string sets an empty list, not null.
  t = read(R"({"inputDeviceIndex":"2","actionMask":"21","defaultActionMask":"1",
               "triggerStatus":"","triggerMask":"3","delay":4294967297})");
  EXPECT_EQ(t.inputDeviceIndex, 2);
  EXPECT_EQ(t.userActionMask, boolsAt(8, {0, 5}));
  EXPECT_EQ(t.defaultActionMask, boolsAt(4, {0}));
  EXPECT_EQ(t.triggerStatus, std::vector<bool>{});
  EXPECT_EQ(t.triggerMask, boolsAt(4, {0, 1}));
  EXPECT_EQ(t.delay, 1); // the low 32 bits

  // A bad digit keeps the mask as it was, and the later keys are still read.
  t.initialFromRawJsonObject(boost::json::parse(R"({"actionMask":"G","delay":5})").as_object());
  EXPECT_EQ(t.userActionMask, boolsAt(8, {0, 5}));
  EXPECT_EQ(t.delay, 5);

  // The object form knows no device type or sub-number and leaves them.
  TriggerPara listed;
  listed.initialFromRawList(std::vector<std::int64_t>{1, 4, 2, 9, 5, 0, 0, 3, 3, 10});
  listed.initialFromRawJsonObject(boost::json::parse(R"({"triggerIndex":6})").as_object());
  EXPECT_EQ(listed.inputDeviceType, DeviceTypeSet::SonSW_1D);
  EXPECT_EQ(listed.subIndex, 9);
  EXPECT_EQ(listed.triggerIndex, 6);
}

TEST(TriggerPara, ObjectFormErrorsKeepEarlierKeys) {
  struct Case {
    const char *json;
    bool outOfRange;
  };
  // A negative number, or text for one, is out of range; a fraction, or a mask that is not a
  // string, is an invalid argument. The list form differs here, as it accepts a delay of -30.
  const Case cases[] = {
      {R"({"inputDeviceIndex":1,"delay":-1})", true},
      {R"({"inputDeviceIndex":1,"delay":1.5})", false},
      {R"({"inputDeviceIndex":1,"triggerMask":5})", false},
      {R"({"inputDeviceIndex":1,"actionMask":null})", false},
      {R"({"inputDeviceIndex":1,"triggerIndex":"-3"})", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.json);
    const auto object = boost::json::parse(c.json).as_object();
    TriggerPara t;
    if (c.outOfRange) {
      EXPECT_THROW(t.initialFromRawJsonObject(object), std::out_of_range);
    } else {
      EXPECT_THROW(t.initialFromRawJsonObject(object), std::invalid_argument);
    }
    EXPECT_EQ(t.inputDeviceIndex, 1);
    EXPECT_FALSE(t.delay);
  }
}

} // namespace
} // namespace vaxo
