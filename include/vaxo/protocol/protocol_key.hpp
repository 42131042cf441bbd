/*
 * Supplies the fixed JSON key texts of the protocol from one list of names, so that the spelling
 * of a key is kept in one place. The keys which ProtocolContent's decoders read are among them,
 * and some differ by little: "timer" holds version-1 timers while "timerPara" holds version-2
 * timers, and "fwVersion" belongs to the base part while "ver" belongs to the input-device part.
 * The keys under which a message carries its output devices are different: they are the wire texts
 * of device types, so a new device type is not added to this list.
 */
#pragma once

#include <vaxo/kit/enumeration.hpp>

namespace vaxo {

// The JSON key names of commands, envelopes and reports. The wire text is the name with a
// lower-case first letter. Keys are only written and looked up by their text, so there is no
// reverse lookup.
#define VAXO_PROTOCOL_KEY_ENTRIES(X)                                                               \
  X(Sn)                                                                                            \
  X(Seq)                                                                                           \
  X(Cmd)                                                                                           \
  X(Field)                                                                                         \
  X(ServiceDomain)                                                                                 \
  X(ProtocolVersion)                                                                               \
  X(FactoryID)                                                                                     \
  X(ProductionID)                                                                                  \
  X(HardwareID)                                                                                    \
  X(FwPath)                                                                                        \
  X(FwVersion)                                                                                     \
  X(OutputDeviceInstalled)                                                                         \
  X(Timer)                                                                                         \
  X(TimerInstalled)                                                                                \
  X(RfInstall)                                                                                     \
  X(Index)                                                                                         \
  X(OnlineStatus)                                                                                  \
  X(RlyStatus)                                                                                     \
  X(RlyAction)                                                                                     \
  X(RlyMask)                                                                                       \
  X(NeedAck)                                                                                       \
  X(LedStatus)                                                                                     \
  X(LedMask)                                                                                       \
  X(OnOffStatus)                                                                                   \
  X(OnOffRlyMask)                                                                                  \
  X(BrightAction)                                                                                  \
  X(BrightMask)                                                                                    \
  X(TempAction)                                                                                    \
  X(TempMask)                                                                                      \
  X(FunctionCode)                                                                                  \
  X(FunctionCodeMask)                                                                              \
  X(Failure)                                                                                       \
  X(SlaveType)                                                                                     \
  X(Time)                                                                                          \
  X(Timestamp)                                                                                     \
  X(CmdType)                                                                                       \
  X(L1Data)                                                                                        \
  X(L2Data)                                                                                        \
  X(UserID)                                                                                        \
  X(UserName)                                                                                      \
  X(UserPwd)                                                                                       \
  X(RandomPwd)                                                                                     \
  X(ErrorCode)                                                                                     \
  X(DeviceToken)                                                                                   \
  X(AppFactoryID)                                                                                  \
  X(NickName)                                                                                      \
  X(AvatarsPath)                                                                                   \
  X(L1FailureCode)                                                                                 \
  X(BrightPercent)                                                                                 \
  X(BrightPercentMask)                                                                             \
  X(SaveAction)                                                                                    \
  X(SlowRlyAction)                                                                                 \
  X(ConfMask)                                                                                      \
  X(TurnOnBrightPercent)                                                                           \
  X(TurnOnMode)                                                                                    \
  X(MinBrightPercent)                                                                              \
  X(BrightAdjSpeed)                                                                                \
  X(OnOffBrightAdjSpeed)                                                                           \
  X(SlowlyOnBrightAdjSpeed)                                                                        \
  X(SlowlyOffBrightAdjSpeed)                                                                       \
  X(PowerOnStatus)                                                                                 \
  X(Ver)                                                                                           \
  X(CurtainAction)                                                                                 \
  X(CurtainMask)                                                                                   \
  X(ConfVer)                                                                                       \
  X(PanelAddr)                                                                                     \
  X(PanelAction)                                                                                   \
  X(TimerPara)                                                                                     \
  X(InputDeviceInstalled)                                                                          \
  X(TriggerInstalled)                                                                              \
  X(Trigger)                                                                                       \
  X(ActionInstalled)                                                                               \
  X(UserAction)                                                                                    \
  X(DefaultActionMask)                                                                             \
  X(TriggerIndex)                                                                                  \
  X(ActionMask)                                                                                    \
  X(TriggerStatus)                                                                                 \
  X(TriggerMask)                                                                                   \
  X(NoDisableTrigger)                                                                              \
  X(Delay)                                                                                         \
  X(InputDeviceType)                                                                               \
  X(DevType)                                                                                       \
  X(InputDeviceIndex)                                                                              \
  X(Para)                                                                                          \
  X(ParaMask)                                                                                      \
  X(ActionIndex)                                                                                   \
  X(Energy)                                                                                        \
  X(Power)
// Each entry has a name and no separate text, so the name itself is part of the wire format:
// renaming an entry changes the key that is written and looked up. Only the first letter changes
// case and the rest is kept as spelled: FactoryID becomes "factoryID", L1Data becomes "l1Data" and
// Sn becomes "sn". A new key must therefore be entered with its inner capitals exactly as the peer
// spells them, since JSON keys are case-sensitive; FactoryId would give "factoryId", a different
// key. The argument false leaves out the lookup from text to enumerator, which FactoryID and
// ProductionID request with true.
VAXO_ENUM_LOWER_FIRST(ProtocolKey, false, VAXO_PROTOCOL_KEY_ENTRIES);
#undef VAXO_PROTOCOL_KEY_ENTRIES

} // namespace vaxo
