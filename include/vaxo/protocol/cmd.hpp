/*
 * Declares the command vocabulary as one list macro, which a single enumeration macro turns into
 * the type Cmd together with its wire texts. The list takes another macro as its parameter X and
 * applies it to each name in turn, so a name and its text come from the same entry and cannot
 * drift apart. Renaming an entry therefore changes what travels in "cmd", not just the C++
 * spelling. Position carries meaning too: requests stand before answers, with Login as the last
 * request, so a new request belongs above Login and a new answer below it.
 */
#pragma once

#include <vaxo/kit/enumeration.hpp>

namespace vaxo {

// The command and answer names carried in "cmd": the requests an app sends come first (up to
// Login), then the answers a gateway sends back. The wire text is the name with a lower-case
// first letter.
#define VAXO_CMD_ENTRIES(X)                                                                        \
  X(Get)                                                                                           \
  X(GetStatus)                                                                                     \
  X(Set)                                                                                           \
  X(AddTimer)                                                                                      \
  X(DelTimer)                                                                                      \
  X(ModifyTimer)                                                                                   \
  X(PeekTimer)                                                                                     \
  X(RfScan)                                                                                        \
  X(RfLearn)                                                                                       \
  X(RfCancel)                                                                                      \
  X(RfSend)                                                                                        \
  X(RfDel)                                                                                         \
  X(FwUpgrade)                                                                                     \
  X(UpdateUrl)                                                                                     \
  X(UpdatePort)                                                                                    \
  X(PanelLearn)                                                                                    \
  X(GetPanel)                                                                                      \
  X(SetPanel)                                                                                      \
  X(DelPanel)                                                                                      \
  X(DoAction)                                                                                      \
  X(DoTrigger)                                                                                     \
  X(InputDeviceLearn)                                                                              \
  X(DelInputDevice)                                                                                \
  X(AddAction)                                                                                     \
  X(SetTriggerAction)                                                                              \
  X(SetTriggerDefaultAction)                                                                       \
  X(SetTriggerDelay)                                                                               \
  X(GetTriggerStatus)                                                                              \
  X(SetTriggerStatus)                                                                              \
  X(SetNoDisableTrigger)                                                                           \
  X(AddTimer2)                                                                                     \
  X(DelTimer2)                                                                                     \
  X(ModifyTimer2)                                                                                  \
  X(Login)                                                                                         \
  X(GetAck)                                                                                        \
  X(SetAck)                                                                                        \
  X(Timeout)                                                                                       \
  X(AddTimerAck)                                                                                   \
  X(DelTimerAck)                                                                                   \
  X(ModifyTimerAck)                                                                                \
  X(PeekTimerAck)                                                                                  \
  X(RfLearnAck)                                                                                    \
  X(RfCancelAck)                                                                                   \
  X(RfSendAck)                                                                                     \
  X(RfDelAck)                                                                                      \
  X(FwUpgradeAck)                                                                                  \
  X(PanelLearnAck)                                                                                 \
  X(PanelAck)                                                                                      \
  X(DoTriggerAck)                                                                                  \
  X(GetTriggerAck)                                                                                 \
  X(GetActionAck)                                                                                  \
  X(InputDeviceLearnAck)                                                                           \
  X(DelInputDeviceAck)                                                                             \
  X(AddActionAck)                                                                                  \
  X(SetTriggerActionAck)                                                                           \
  X(SetTriggerDefaultActionAck)                                                                    \
  X(SetTriggerDelayAck)                                                                            \
  X(TriggerStatusAck)                                                                              \
  X(NoDisableTriggerAck)                                                                           \
  X(AddTimer2Ack)                                                                                  \
  X(GetTimerAck)                                                                                   \
  X(DelTimer2Ack)                                                                                  \
  X(ModifyTimer2Ack)                                                                               \
  X(LoginAck)
// The list is handed over by name. A function-like macro without parentheses after it is not
// expanded, so the enumeration macro can apply it with an X of its own, and the #undef has to come
// after this use. Only the first letter changes on the wire: GetStatus travels as "getStatus" and
// AddTimer2Ack as "addTimer2Ack". Do not build an answer's name by adding Ack to a request: Set
// pairs with SetAck, but RfScan and UpdateUrl have no such partner, SetNoDisableTrigger stands
// beside NoDisableTriggerAck, and Timeout is an answer without the suffix.
VAXO_ENUM_LOWER_FIRST(Cmd, true, VAXO_CMD_ENTRIES);
#undef VAXO_CMD_ENTRIES

} // namespace vaxo
