// The four decoders of ProtocolContent, through ProtocolParser::parse where the order matters
// and directly where a decoder's own contract is tested.
#include <vaxo/parser/protocol_parser.hpp>
#include <vaxo/protocol/protocol_content.hpp>

#include "support/test_data.hpp"

#include <boost/json/parse.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vaxo {
namespace {

using test::boolsAt;
using Bools = std::vector<bool>;

// as_object raises for anything but an object, so a mistyped case fails at once. The object is
// returned by value because the parsed document is a temporary.
boost::json::object objectOf(const char *json) { return boost::json::parse(json).as_object(); }

// Takes the full route through the parser, so the command from the base part is already known when
// triggers and user actions are read.
std::shared_ptr<const ProtocolContent> parsed(const char *json) {
  return ProtocolParser::parse(objectOf(json));
}

// Each case carries its own checks instead of a whole expected content, as it looks at just the
// few fields its message is about.
struct ValueCase {
  const char *json;
  std::function<void(const ProtocolContent &)> check;
};

const ValueCase kValueCases[] = {
    {R"({"sn":"A1","seq":7,"cmd":"getAck"})",
     [](const ProtocolContent &c) {
       const auto &b = *c.baseContent;
       EXPECT_EQ(b.sn, "A1");
       EXPECT_EQ(b.seq, 7);
       EXPECT_EQ(b.cmd, Cmd::GetAck);
       EXPECT_FALSE(b.serviceDomain || b.protocolVersion || b.factoryID || b.productionID ||
                    b.hardwareID || b.fwPath || b.fwVersion || b.confVer || b.failure);
       EXPECT_FALSE(c.outputDevContent->outputDeviceInstalled);
       // Without any device the map is still there, only empty, so it can be dereferenced without
       // a test.
       EXPECT_TRUE(c.outputDevContent->devParaMap->empty());
       const auto &in = *c.inputDevContent;
       EXPECT_FALSE(in.inputDeviceIndex || in.inputDeviceInstalled || in.triggerStatus ||
                    in.noDisableTrigger || in.triggerInstalled || in.actionInstalled || in.ver);
       EXPECT_TRUE(in.triggerParaList->empty());
       EXPECT_TRUE(in.userActionParaList->empty());
       // The timer lists behave differently from the trigger and action lists: a missing key
       // leaves them unset, while those two exist and are empty.
       const auto &t = *c.timerContent;
       EXPECT_FALSE(t.timerInstalled || t.timerParaV1List || t.timerParaV2List);
     }},
    {R"({"seq":"7","cmd":"fooAck","protocolVersion":"2","factoryID":123456,
         "productionID":2147483647,"failure":3,"confVer":"-12"})",
     [](const ProtocolContent &c) {
       // Integers may also arrive as decimal text, with a sign if need be. A command that is not
       // known leaves cmd unset and raises nothing, so messages with new commands can still be
       // read.
       const auto &b = *c.baseContent;
       EXPECT_EQ(b.seq, 7);
       EXPECT_FALSE(b.cmd);
       EXPECT_EQ(b.protocolVersion, ProtocolVersion::V2);
       EXPECT_EQ(b.factoryID, FactoryID::TAVORA_NEUTRAL);
       EXPECT_EQ(b.productionID, ProductionID::None);
       EXPECT_EQ(b.failure, 3);
       EXPECT_EQ(b.confVer, -12);
     }},
    {R"({"sn":null,"seq":null,"serviceDomain":null,"hardwareID":null,"fwPath":null,
         "confVer":null,"failure":null,"protocolVersion":7,"factoryID":1,"productionID":0})",
     [](const ProtocolContent &c) {
       // For the keys given as null here, null means the same as a missing key. Numbers that name
       // no enumerator (7, 1 and 0) end up unset as well. This leniency does not extend to
       // protocolVersion or cmd, where null raises, as the error cases show.
       const auto &b = *c.baseContent;
       EXPECT_FALSE(b.sn || b.seq || b.serviceDomain || b.hardwareID || b.fwPath || b.confVer ||
                    b.failure || b.protocolVersion || b.factoryID || b.productionID);
     }},
    {R"({"fwVersion":"1.2","ver":"1.x.3"})",
     [](const ProtocolContent &c) {
       // A version with too few parts falls back to 0.0.0 as a whole, but with three parts only
       // the unreadable one becomes 0, so "1.x.3" gives 1.0.3.
       EXPECT_EQ(c.baseContent->fwVersion->getString(), "0.0.0");
       EXPECT_EQ(c.inputDevContent->ver->getString(), "1.0.3");
     }},
    {R"({"fwVersion":"2.10.7","serviceDomain":"lan","fwPath":"/fw","hardwareID":"3"})",
     [](const ProtocolContent &c) {
       EXPECT_EQ(c.baseContent->fwVersion->getString(), "2.10.7");
       EXPECT_EQ(c.baseContent->serviceDomain, "lan");
       EXPECT_EQ(c.baseContent->fwPath, "/fw");
       EXPECT_EQ(c.baseContent->hardwareID, 3);
     }},
    {R"({"outputDeviceInstalled":"","triggerInstalled":"3","timerInstalled":"a"})",
     [](const ProtocolContent &c) {
       // Empty text gives a list that is set but has no flags, which is not the same as a missing
       // key.
       EXPECT_EQ(c.outputDevContent->outputDeviceInstalled, Bools{});
       // One hex digit stands for four flags, lowest bit first: 3 is binary 0011, so flags 0 and 1
       // are on, and "a" is 1010, so flags 1 and 3 are.
       EXPECT_EQ(c.inputDevContent->triggerInstalled, boolsAt(4, {0, 1}));
       EXPECT_EQ(c.timerContent->timerInstalled, boolsAt(4, {1, 3}));
     }},
    {R"({"outputDeviceInstalled":"5","inputDeviceInstalled":"1G","actionInstalled":"x"})",
     [](const ProtocolContent &c) {
       EXPECT_EQ(c.outputDevContent->outputDeviceInstalled, boolsAt(4, {0, 2}));
       // One bad digit discards the whole value, even though the 1 in "1G" could be read.
       EXPECT_FALSE(c.inputDevContent->inputDeviceInstalled);
       EXPECT_FALSE(c.inputDevContent->actionInstalled);
     }},
    // Device keys in message order; "unknown" and names of no type are no devices.
    {R"({"sonIR":{},"unknown":{},"sonFoo":{},"sn":"A1","mom_son":{"rlyStatus":"1"},
         "SonIR":{}})",
     [](const ProtocolContent &c) {
       const auto &devices = *c.outputDevContent->devParaMap;
       // Names are matched with their case, so "SonIR" adds no second entry beside "sonIR". The
       // size is asserted because the lines below index into the list.
       ASSERT_EQ(devices.size(), 2u);
       EXPECT_EQ(devices[0].first, DeviceTypeSet::SonIR);
       EXPECT_EQ(devices[0].second.devType, DeviceTypeSet::SonIR);
       EXPECT_EQ(devices[1].first, DeviceTypeSet::MomSon);
       EXPECT_EQ(devices[1].second.devType, DeviceTypeSet::MomSon);
       EXPECT_EQ(devices[1].second.rlyStatus, boolsAt(4, {0}));
     }},
    {R"({"trigger":[[1,2,3]],"timer":[],"timerPara":[[1,1,1,1,1,1,1]]})",
     [](const ProtocolContent &c) {
       // Three numbers are too few for a trigger, yet the entry is kept with its fields unset, so
       // positions in the list still match the message.
       const auto &triggers = *c.inputDevContent->triggerParaList;
       ASSERT_EQ(triggers.size(), 1u);
       EXPECT_FALSE(triggers[0].inputDeviceIndex || triggers[0].triggerIndex ||
                    triggers[0].userActionMask || triggers[0].delay);
       // An empty array gives a list that is set and empty, where a missing key would have left it
       // unset.
       EXPECT_TRUE(c.timerContent->timerParaV1List->empty());
       ASSERT_EQ(c.timerContent->timerParaV2List->size(), 1u);
       // A row with the wrong count of numbers counts as a default entry and raises nothing; the
       // same holds for timer texts such as "1,2" in the next case.
       EXPECT_EQ(c.timerContent->timerParaV2List->at(0).toParaList(), TimerParaV2{}.toParaList());
     }},
    {R"({"inputDeviceIndex":"4","timer":["1,2,3,1,1,5,7","1,2"]})",
     [](const ProtocolContent &c) {
       EXPECT_EQ(c.inputDevContent->inputDeviceIndex, 4);
       const auto &timers = *c.timerContent->timerParaV1List;
       ASSERT_EQ(timers.size(), 2u);
       EXPECT_EQ(timers[0].toTimerParaV1String(), "1,2,3,1,1,5,7");
       EXPECT_EQ(timers[1].toTimerParaV1String(), TimerParaV1{}.toTimerParaV1String());
     }},
};

TEST(ContentDecoders, ReadValuesAsTheirTablesSay) {
  testing::internal::CaptureStdout(); // the hex kit reports bad digits
  for (const auto &c : kValueCases) {
    SCOPED_TRACE(c.json);
    // The temporary pointer returned by parsed lives until check returns, so the references taken
    // inside stay valid.
    c.check(*parsed(c.json));
  }
  testing::internal::GetCapturedStdout();
}

// Which triggers and user actions a message gives depends on its command.
TEST(ContentDecoders, CommandSelectsTriggersAndUserActions) {
  // One listed trigger, one listed user action, and the keys of both in the message itself.
  const std::string keys = R"("trigger":[[4,201,6,0,0,0,0,0,0,15]],"userAction":[[8,1,1,1,0]],
                              "triggerIndex":2,"delay":9,"actionIndex":3,"devType":43)";
  struct Case {
    const char *cmd; // nullptr: no "cmd"
    bool wholeMessageTrigger;
    enum { None, FromMessage, FromList } action;
  };
  // The three trigger acknowledgements read the message itself as one more trigger. "addActionAck"
  // builds its action from the message's own keys and passes over the listed one, while
  // "getActionAck" does the reverse. Any other command, known or not, takes just the listed
  // trigger and no action.
  const Case cases[] = {
      {"setTriggerActionAck", true, Case::None},
      {"setTriggerDefaultActionAck", true, Case::None},
      {"setTriggerDelayAck", true, Case::None},
      {"addActionAck", false, Case::FromMessage},
      {"getActionAck", false, Case::FromList},
      {"getAck", false, Case::None},
      {"fooAck", false, Case::None},
      {nullptr, false, Case::None},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.cmd ? c.cmd : "no cmd");
    // The command is added only when there is one, since a std::string must not be built from a
    // null pointer.
    const std::string json =
        "{" + (c.cmd ? "\"cmd\":\"" + std::string(c.cmd) + "\"," : std::string()) + keys + "}";
    const auto content = parsed(json.c_str());
    const auto &triggers = *content->inputDevContent->triggerParaList;
    ASSERT_EQ(triggers.size(), c.wholeMessageTrigger ? 2u : 1u);
    // The third number of the listed row is the trigger index and the last one the delay, hence 6
    // and 15.
    EXPECT_EQ(triggers[0].triggerIndex, 6); // the listed one comes first
    EXPECT_EQ(triggers[0].delay, 15);
    if (c.wholeMessageTrigger) {
      EXPECT_EQ(triggers[1].triggerIndex, 2);
      EXPECT_EQ(triggers[1].delay, 9);
      // The message has no such key of its own, and nothing may be carried over from the listed
      // trigger.
      EXPECT_FALSE(triggers[1].inputDeviceIndex);
    }
    const auto &actions = *content->inputDevContent->userActionParaList;
    ASSERT_EQ(actions.size(), c.action == Case::None ? 0u : 1u);
    if (c.action == Case::FromMessage) {
      EXPECT_EQ(actions[0].actionIndex, 3);
      EXPECT_EQ(actions[0].devType, DeviceTypeSet::SonRGBWLED);
    } else if (c.action == Case::FromList) {
      EXPECT_EQ(actions[0].actionIndex, 8);
      EXPECT_EQ(actions[0].devType, DeviceTypeSet::MomSon);
    }
  }
}

TEST(ContentDecoders, KeysOnlyTheCommandReadsAreNotChecked) {
  // "userAction" is read only for "getActionAck", and not at all for "addActionAck".
  for (const char *json :
       {R"({"cmd":"getAck","userAction":"garbage"})", R"({"cmd":"addActionAck","userAction":5})"}) {
    SCOPED_TRACE(json);
    EXPECT_NO_THROW(parsed(json));
  }
  // A trigger acknowledgement without trigger keys still adds a trigger, all unset.
  const auto content = parsed(R"({"cmd":"setTriggerActionAck"})");
  // Asserted, not just expected, because front() on an empty list is undefined.
  ASSERT_EQ(content->inputDevContent->triggerParaList->size(), 1u);
  const auto &t = content->inputDevContent->triggerParaList->front();
  EXPECT_FALSE(t.inputDeviceIndex || t.inputDeviceType || t.triggerIndex || t.subIndex ||
               t.userActionMask || t.defaultActionMask || t.triggerStatus || t.triggerMask ||
               t.delay);
}

TEST(ContentDecoders, InputDecoderWithoutBasePartTakesThePlainListsOnly) {
  ProtocolContent content;
  // The command comes from the stored base part, not from the "cmd" in the object passed here.
  // With parseBaseInfo not called, neither the trigger nor the action keys of the message are
  // used, so the order of the decoder calls matters.
  content.parseInputDeviceContent(
      objectOf(R"({"cmd":"setTriggerDelayAck","trigger":[],"actionIndex":1})"));
  EXPECT_TRUE(content.inputDevContent->triggerParaList->empty());
  EXPECT_TRUE(content.inputDevContent->userActionParaList->empty());
  EXPECT_FALSE(content.baseContent);
}

struct ErrorCase {
  const char *json;
  const char *key; // named in the message
  bool outOfRange;
};

// 2^64 does not fit any 64-bit integer and is parsed as a double, hence a wrong kind; 2^63 still
// fits an unsigned one and so is a range error. The cases for "delay", "rlyMask" and "userAction"
// need their command, because without it those keys are not read and nothing would be raised.
const ErrorCase kErrorCases[] = {
    {R"({"seq":7.5})", "seq", false},
    {R"({"seq":18446744073709551616})", "seq", false}, // beyond 64 bits: a double
    {R"({"seq":9223372036854775808})", "seq", true},
    {R"({"seq":"-9223372036854775809"})", "seq", true},
    {R"({"sn":5})", "sn", false},
    {R"({"cmd":null})", "cmd", false},
    {R"({"cmd":5})", "cmd", false},
    {R"({"protocolVersion":null})", "protocolVersion", false},
    {R"({"hardwareID":2147483648})", "hardwareID", true},
    {R"({"fwVersion":null})", "fwVersion", false},
    {R"({"outputDeviceInstalled":5})", "outputDeviceInstalled", false},
    {R"({"mom_son":[]})", "mom_son", false},
    {R"({"mom_son":{"rlyStatus":5}})", "rlyStatus", false},
    {R"({"triggerStatus":null})", "triggerStatus", false},
    {R"({"trigger":[[1,null]]})", "trigger", false},
    {R"({"inputDeviceIndex":true})", "inputDeviceIndex", false},
    {R"({"cmd":"setTriggerDelayAck","delay":"x"})", "delay", false},
    {R"({"cmd":"addActionAck","rlyMask":1})", "rlyMask", false},
    {R"({"cmd":"getActionAck","userAction":5})", "userAction", false},
    {R"({"timer":5})", "timer", false},
    {R"({"timer":["1,2,3,1,1,5,7",7]})", "timer", false},
    {R"({"timerPara":[[1,2],"x"]})", "timerPara", false},
};

TEST(ContentDecoders, WrongKindsAndRangesRaise) {
  for (const auto &c : kErrorCases) {
    SCOPED_TRACE(c.json);
    try {
      parsed(c.json);
      // Records the failure without throwing, so neither handler below can swallow it.
      ADD_FAILURE() << "nothing raised";
    } catch (const std::out_of_range &e) {
      EXPECT_TRUE(c.outOfRange) << e.what();
      // The key is searched for with its quotes, so a longer name that merely contains it does not
      // pass. The two exception types are siblings, so the order of the handlers makes no
      // difference.
      EXPECT_THAT(e.what(), testing::HasSubstr('"' + std::string(c.key) + '"'));
    } catch (const std::invalid_argument &e) {
      EXPECT_FALSE(c.outOfRange) << e.what();
      EXPECT_THAT(e.what(), testing::HasSubstr('"' + std::string(c.key) + '"'));
    }
  }
}

// The lists of number lists are read one element at a time; an error still names its place.
TEST(ContentDecoders, ListErrorsNameTheElement) {
  // Indices count from 0, outermost list first: "trigger"[1][1] is the second number of the second
  // row. The text also names the kind expected and the kind found, and it is compared in full.
  const struct {
    const char *json;
    const char *message;
  } cases[] = {
      {R"({"trigger":[[1,2],[1,null]]})",
       R"(JSON key "trigger"[1][1]: expected a 64-bit integer, found null)"},
      {R"({"trigger":{}})", R"(JSON key "trigger": expected an array, found an object)"},
      {R"({"cmd":"getActionAck","userAction":[[0,1,2,3,4],5]})",
       R"(JSON key "userAction"[1]: expected an array, found an integer)"},
      {R"({"timerPara":[[1,2],[1,2,3.5]]})",
       R"(JSON key "timerPara"[1][2]: expected a 64-bit integer, found a non-integer number)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.json);
    try {
      parsed(c.json);
      ADD_FAILURE() << "nothing raised";
    } catch (const std::invalid_argument &e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(ContentDecoders, PartIsStoredOnlyWhenComplete) {
  // The decoders are called directly on one content here, so that what a failed or repeated call
  // leaves behind can be seen.
  ProtocolContent content;
  content.parseBaseInfo(objectOf(R"({"sn":"A1","seq":1})"));
  content.parseTimerContent(objectOf(R"({"timerInstalled":"1"})"));
  // An error drops the part being built; the parts stored before stay as they were.
  EXPECT_THROW(content.parseTimerContent(objectOf(R"({"timerInstalled":"3","timer":5})")),
               std::invalid_argument);
  EXPECT_THROW(content.parseBaseInfo(objectOf(R"({"sn":"B2","seq":true})")), std::invalid_argument);
  // The failed call had a valid "timerInstalled" of "3", which would have turned on flags 0 and 1;
  // only flag 0 of the first call may be there.
  EXPECT_EQ(content.timerContent->timerInstalled, boolsAt(4, {0}));
  EXPECT_EQ(content.baseContent->sn, "A1");
  // A decoder called again replaces its part; nothing of the old one is merged in.
  content.parseBaseInfo(objectOf(R"({"seq":2})"));
  // The sn "A1" from the first call must be gone, since the new message does not give one.
  EXPECT_FALSE(content.baseContent->sn);
  EXPECT_EQ(content.baseContent->seq, 2);
}

} // namespace
} // namespace vaxo
