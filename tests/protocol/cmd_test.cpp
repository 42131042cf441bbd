/*
 * Pins the command enum to its wire texts. The first test hands the shared table helper one pair
 * per command, enumerator name and wire text. The second uses the enum directly: fromRaw turns
 * wire text into an optional command, raw gives the wire text back, and streaming gives the
 * enumerator name. The tests share no state, so they can run in any order.
 */
#include <vaxo/protocol/cmd.hpp>

#include "support/enum_table.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace vaxo {
namespace {

// In each row the wire text is the enumerator name with its first letter in lower case, digits and
// the Ack ending included: AddTimer2Ack becomes addTimer2Ack. A row that breaks this pattern is
// more likely a typing slip than a special case.
TEST(Cmd, Table) {
  test::expectEnumTable<Cmd>({
      {"Get", "get"},
      {"GetStatus", "getStatus"},
      {"Set", "set"},
      {"AddTimer", "addTimer"},
      {"DelTimer", "delTimer"},
      {"ModifyTimer", "modifyTimer"},
      {"PeekTimer", "peekTimer"},
      {"RfScan", "rfScan"},
      {"RfLearn", "rfLearn"},
      {"RfCancel", "rfCancel"},
      {"RfSend", "rfSend"},
      {"RfDel", "rfDel"},
      {"FwUpgrade", "fwUpgrade"},
      {"UpdateUrl", "updateUrl"},
      {"UpdatePort", "updatePort"},
      {"PanelLearn", "panelLearn"},
      {"GetPanel", "getPanel"},
      {"SetPanel", "setPanel"},
      {"DelPanel", "delPanel"},
      {"DoAction", "doAction"},
      {"DoTrigger", "doTrigger"},
      {"InputDeviceLearn", "inputDeviceLearn"},
      {"DelInputDevice", "delInputDevice"},
      {"AddAction", "addAction"},
      {"SetTriggerAction", "setTriggerAction"},
      {"SetTriggerDefaultAction", "setTriggerDefaultAction"},
      {"SetTriggerDelay", "setTriggerDelay"},
      {"GetTriggerStatus", "getTriggerStatus"},
      {"SetTriggerStatus", "setTriggerStatus"},
      {"SetNoDisableTrigger", "setNoDisableTrigger"},
      {"AddTimer2", "addTimer2"},
      {"DelTimer2", "delTimer2"},
      {"ModifyTimer2", "modifyTimer2"},
      {"Login", "login"},
      {"GetAck", "getAck"},
      {"SetAck", "setAck"},
      {"Timeout", "timeout"},
      {"AddTimerAck", "addTimerAck"},
      {"DelTimerAck", "delTimerAck"},
      {"ModifyTimerAck", "modifyTimerAck"},
      {"PeekTimerAck", "peekTimerAck"},
      {"RfLearnAck", "rfLearnAck"},
      {"RfCancelAck", "rfCancelAck"},
      {"RfSendAck", "rfSendAck"},
      {"RfDelAck", "rfDelAck"},
      {"FwUpgradeAck", "fwUpgradeAck"},
      {"PanelLearnAck", "panelLearnAck"},
      {"PanelAck", "panelAck"},
      {"DoTriggerAck", "doTriggerAck"},
      {"GetTriggerAck", "getTriggerAck"},
      {"GetActionAck", "getActionAck"},
      {"InputDeviceLearnAck", "inputDeviceLearnAck"},
      {"DelInputDeviceAck", "delInputDeviceAck"},
      {"AddActionAck", "addActionAck"},
      {"SetTriggerActionAck", "setTriggerActionAck"},
      {"SetTriggerDefaultActionAck", "setTriggerDefaultActionAck"},
      {"SetTriggerDelayAck", "setTriggerDelayAck"},
      {"TriggerStatusAck", "triggerStatusAck"},
      {"NoDisableTriggerAck", "noDisableTriggerAck"},
      {"AddTimer2Ack", "addTimer2Ack"},
      {"GetTimerAck", "getTimerAck"},
      {"DelTimer2Ack", "delTimer2Ack"},
      {"ModifyTimer2Ack", "modifyTimer2Ack"},
      {"LoginAck", "loginAck"},
  });
}

// Two known texts must be found, and near misses must give an empty optional rather than a default
// command or an exception.
TEST(Cmd, LookupIsExact) {
  EXPECT_EQ(fromRaw<Cmd>("getAck"), Cmd::GetAck);
  EXPECT_EQ(fromRaw<Cmd>("timeout"), Cmd::Timeout);
  // The misses are variants of getAck: the enumerator name, all lower case, a leading blank, a
  // trailing blank and no text. They fail if the lookup ever starts to fold case or trim.
  for (const char *miss : {"GetAck", "getack", " getAck", "getAck ", ""}) {
    SCOPED_TRACE(miss);
    EXPECT_EQ(fromRaw<Cmd>(miss), std::nullopt);
  }
  // The text form is the name, never the wire text: callbacks are keyed by it.
  std::ostringstream os;
  // This command's two forms differ only in the first letter, so mixing up the stream operator and
  // raw would fail here.
  os << Cmd::SetTriggerDelayAck;
  EXPECT_EQ(os.str(), "SetTriggerDelayAck");
  EXPECT_EQ(raw(Cmd::SetTriggerDelayAck), "setTriggerDelayAck");
}

} // namespace
} // namespace vaxo
