/*
 * Lists the device kinds once and turns that list into the type DeviceTypeSet with a wire text for
 * each entry. An entry normally gives only its name, from which the text is derived; a second
 * argument supplies the text outright, as for MomSon. The rest of the protocol code builds on
 * these values: reports store one beside the fields they carry, the classifying predicates compare
 * against them, and a separate mapping ties them to numeric codes. A new kind therefore needs more
 * than an entry here: it also needs a numeric code and a place in the predicates that should
 * accept or exclude it.
 */
#pragma once

#include <vaxo/kit/enumeration.hpp>

namespace vaxo {

// Every sub-device kind of the protocol. The wire text (the key of a type's payload in commands
// and reports) is the name with a lower-case first letter, except for the gateway's own relays.
// Scenepanel_1D really has a lower-case p on the wire, unlike the other scene panels.
#define VAXO_DEVICE_TYPE_SET_ENTRIES(X)                                                            \
  X(Unknown)                                                                                       \
  X(MomSon, "mom_son")                                                                             \
  X(SonAlarm)                                                                                      \
  X(Son86_1S)                                                                                      \
  X(SonSW_1D)                                                                                      \
  X(SonSW_1S)                                                                                      \
  X(SonSW_2D)                                                                                      \
  X(SonSW_2S)                                                                                      \
  X(SonSW_3D)                                                                                      \
  X(SonSW_3S)                                                                                      \
  X(Son86_1S_315_2262_SC)                                                                          \
  X(SonSW_1S_433_2262)                                                                             \
  X(SonLight_1S_433_1527_SC)                                                                       \
  X(SonPlug_1S_433_1527)                                                                           \
  X(SonLED_1S)                                                                                     \
  X(SonDimmer_1D)                                                                                  \
  X(SonDimmer_2D)                                                                                  \
  X(SonDimmer_3D)                                                                                  \
  X(SonDimmerSW_1D)                                                                                \
  X(SonDimmerSW_2D)                                                                                \
  X(SonDimmerSW_3D)                                                                                \
  X(SonTouchSW_1D)                                                                                 \
  X(SonTouchSW_2D)                                                                                 \
  X(SonTouchSW_3D)                                                                                 \
  X(SonBoxSW_1D)                                                                                   \
  X(SonBoxSW_2D)                                                                                   \
  X(SonBoxSW_3D)                                                                                   \
  X(SonDimmerPWM_1D)                                                                               \
  X(SonDimmerPWM_2D)                                                                               \
  X(SonDimmerPWM_3D)                                                                               \
  X(SonPlug_1D)                                                                                    \
  X(SonPlug_2D)                                                                                    \
  X(SonPlug_3D)                                                                                    \
  X(SonPlug_1Dx2)                                                                                  \
  X(SonPlug_2Dx2)                                                                                  \
  X(SonPlug_3Dx2)                                                                                  \
  X(SonCurtain_1D)                                                                                 \
  X(SonCurtain_2D)                                                                                 \
  X(SonTempLED)                                                                                    \
  X(SonRGBLED)                                                                                     \
  X(SonRGBWLED)                                                                                    \
  X(SonOutlet_1D)                                                                                  \
  X(SonIR)                                                                                         \
  X(SonLock)                                                                                       \
  X(SonCamera)                                                                                     \
  X(SonCurtainLoc)                                                                                 \
  X(SonDimmer_4D_E_LMS)                                                                            \
  X(SonOutlet_1D_E)                                                                                \
  X(SonDimmer_2D_1)                                                                                \
  X(SonDimmer_3D_1)                                                                                \
  X(SonDimmer_3D_2)                                                                                \
  X(SonDimmerSW_2D_1)                                                                              \
  X(SonDimmerSW_3D_1)                                                                              \
  X(SonDimmerSW_3D_2)                                                                              \
  X(SonTouchSW_2D_1)                                                                               \
  X(SonTouchSW_3D_1)                                                                               \
  X(SonTouchSW_3D_2)                                                                               \
  X(SonBoxSW_2D_1)                                                                                 \
  X(SonBoxSW_3D_1)                                                                                 \
  X(SonBoxSW_3D_2)                                                                                 \
  X(RemoteController)                                                                              \
  X(SecurityController)                                                                            \
  X(EntranceGuard)                                                                                 \
  X(InfraredWarning)                                                                               \
  X(FuelGasWarning)                                                                                \
  X(ScenePanel_2D)                                                                                 \
  X(ScenePanel_6D)                                                                                 \
  X(ScenePanel_3D)                                                                                 \
  X(Scenepanel_1D)                                                                                 \
  X(EnvMonitor_W)                                                                                  \
  X(EnvMonitorPlus_W)
// Only the first letter is lowered and the rest keeps its case: SonSW_1D becomes "sonSW_1D",
// ScenePanel_2D becomes "scenePanel_2D" and Scenepanel_1D becomes "scenepanel_1D". Correcting the
// spelling of that last enumerator would change its key on the wire. MomSon would become "momSon"
// by the same rule, which is why its entry spells out "mom_son". Unknown has the text "unknown"
// but no numeric code. The codes are not ordinals, so an entry's position in the list must not be
// sent or stored in place of its code.
VAXO_ENUM_LOWER_FIRST(DeviceTypeSet, true, VAXO_DEVICE_TYPE_SET_ENTRIES);
#undef VAXO_DEVICE_TYPE_SET_ENTRIES

} // namespace vaxo
