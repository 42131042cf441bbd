/*
 * Answers yes-or-no questions about a device type: which family it belongs to, whether it can be
 * controlled, whether it responds, and how many sockets it counts for. The predicates are
 * constexpr functions of their argument alone, so they share no state and may be called in any
 * order. Small family predicates compare against fixed enumerators, and broader ones combine them
 * with types listed directly. The broad tests for control and response work by exclusion, so a
 * type newly added to the enumeration passes both until it is listed here, while the tests that
 * list their members reject it.
 */
#pragma once

#include <vaxo/protocol/device_type_set.hpp>

namespace vaxo {

// The classes of device types that the library and apps decide on. A composite predicate calls
// the family predicates it names, so a family's membership is fixed in one place.
//
// The socket-count predicates are independent tests, not a partition: SecurityController
// satisfies both the one- and four-socket tests, and Unknown and the three- and six-key scene
// panels satisfy none. isTwoSocketDevice means double-socket, not two gangs.
struct DeviceTypeClassify {
private:
  using enum DeviceTypeSet;

  // Candidates is a pack, so a family can list as many enumerators as it needs without a container
  // or a loop, and the test can still run at compile time.
  template <class... Candidates>
  static constexpr bool isAnyOf(DeviceTypeSet deviceTypeSet, Candidates... candidates) noexcept {
    // The fold compares from left to right and stops at the first match. For SonDimmer_2D_1
    // against SonDimmer_2D and SonDimmer_2D_1, the first comparison is false and the second gives
    // true. With no candidates a fold over || yields false.
    return ((deviceTypeSet == candidates) || ...);
  }

public:
  // The type only groups static functions. In C++20 a declared constructor, even a deleted one,
  // also keeps the struct from being an aggregate, so empty braces cannot create an object either.
  DeviceTypeClassify() = delete;

  // MomSon also counts as a three-socket and a two-socket device below, so code that handles the
  // gateway separately has to test for it before the socket counts.
  static constexpr bool isGatewayDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return deviceTypeSet == MomSon;
  }
  // Holds the same two types as isEnvMonitorDevice but answers a different question. The lists are
  // separate, so a new monitor type has to be added to each one it belongs to.
  static constexpr bool isWifiOnlyDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return isAnyOf(deviceTypeSet, EnvMonitor_W, EnvMonitorPlus_W);
  }
  static constexpr bool isEnvMonitorDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return isAnyOf(deviceTypeSet, EnvMonitor_W, EnvMonitorPlus_W);
  }

  // True for every type, Unknown included, except input detectors, alarms and cameras.
  static constexpr bool isControllableDevice(DeviceTypeSet deviceTypeSet) noexcept {
    // The result is a negated list, so a type that must not be controlled has to be named here or
    // in isInputDetectDevice. isInputDetectDevice may be declared further down because member
    // function bodies are compiled as if the class were complete.
    return !(isInputDetectDevice(deviceTypeSet) || isAnyOf(deviceTypeSet, SonAlarm, SonCamera));
  }
  // True for every type, Unknown included, except input detectors and the one-way radio types.
  static constexpr bool isWithResponseDevice(DeviceTypeSet deviceTypeSet) noexcept {
    // SonAlarm and SonCamera are excluded here as well as in isControllableDevice, and both tests
    // exclude input detectors, so a type that responds is also controllable. The reverse does not
    // hold: Son86_1S is controllable but gives no response.
    return !(isAnyOf(deviceTypeSet, SonAlarm, Son86_1S, SonSW_1S, SonSW_2S, SonSW_3S,
                     Son86_1S_315_2262_SC, SonSW_1S_433_2262, SonLight_1S_433_1527_SC,
                     SonPlug_1S_433_1527, SonLED_1S, SonCamera) ||
             isInputDetectDevice(deviceTypeSet));
  }
  // Defined as the exact complement, so the two answers cannot disagree. Unknown counts as
  // responding and yields false here.
  static constexpr bool isNoResponseDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return !isWithResponseDevice(deviceTypeSet);
  }

  // Membership has effects beyond this test: a type added here, or to the scene panels it
  // includes, stops being controllable and stops counting as responding.
  static constexpr bool isInputDetectDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return isAnyOf(deviceTypeSet, RemoteController, SecurityController, EntranceGuard,
                   InfraredWarning, FuelGasWarning) ||
           isScenePanelDevice(deviceTypeSet);
  }
  // Covers panels with one, two, three and six keys. Only the first two also appear in a
  // socket-count test.
  static constexpr bool isScenePanelDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return isAnyOf(deviceTypeSet, Scenepanel_1D, ScenePanel_2D, ScenePanel_3D, ScenePanel_6D);
  }

  // The PWM dimmers are dimmers but belong to none of the per-gang dimmer families.
  static constexpr bool isDimmerDevice(DeviceTypeSet deviceTypeSet) noexcept {
    // SonDimmer_1D and SonDimmerSW_1D are listed directly, while the two- and three-gang families
    // come in through their predicates. A type added to isDimmer2D becomes a dimmer here by
    // itself, but one added to isDimmer1D has to be added to this list as well.
    return isAnyOf(deviceTypeSet, SonDimmer_4D_E_LMS, SonDimmer_1D, SonDimmerSW_1D, SonDimmerPWM_1D,
                   SonDimmerPWM_2D, SonDimmerPWM_3D) ||
           isDimmer2D(deviceTypeSet) || isDimmer3D(deviceTypeSet) || isDimmerSW2D(deviceTypeSet) ||
           isDimmerSW3D(deviceTypeSet);
  }
  static constexpr bool isDimmer1D(DeviceTypeSet deviceTypeSet) noexcept {
    return deviceTypeSet == SonDimmer_1D;
  }
  // The entry with the _1 suffix is a separate enumerator with its own wire text, so comparing
  // with SonDimmer_2D alone would miss it. A type added here also becomes a dimmer and a
  // two-socket device.
  static constexpr bool isDimmer2D(DeviceTypeSet deviceTypeSet) noexcept {
    return isAnyOf(deviceTypeSet, SonDimmer_2D, SonDimmer_2D_1);
  }
  static constexpr bool isDimmer3D(DeviceTypeSet deviceTypeSet) noexcept {
    return isAnyOf(deviceTypeSet, SonDimmer_3D, SonDimmer_3D_1, SonDimmer_3D_2);
  }
  static constexpr bool isDimmerSW1D(DeviceTypeSet deviceTypeSet) noexcept {
    return deviceTypeSet == SonDimmerSW_1D;
  }
  static constexpr bool isDimmerSW2D(DeviceTypeSet deviceTypeSet) noexcept {
    return isAnyOf(deviceTypeSet, SonDimmerSW_2D, SonDimmerSW_2D_1);
  }
  // A type added here also becomes a dimmer and a three-socket device, because both composite
  // tests call this one.
  static constexpr bool isDimmerSW3D(DeviceTypeSet deviceTypeSet) noexcept {
    return isAnyOf(deviceTypeSet, SonDimmerSW_3D, SonDimmerSW_3D_1, SonDimmerSW_3D_2);
  }
  static constexpr bool isTouchSW1D(DeviceTypeSet deviceTypeSet) noexcept {
    return deviceTypeSet == SonTouchSW_1D;
  }
  // The touch families feed only the socket counts; isDimmerDevice does not include them.
  static constexpr bool isTouchSW2D(DeviceTypeSet deviceTypeSet) noexcept {
    return isAnyOf(deviceTypeSet, SonTouchSW_2D, SonTouchSW_2D_1);
  }
  static constexpr bool isTouchSW3D(DeviceTypeSet deviceTypeSet) noexcept {
    return isAnyOf(deviceTypeSet, SonTouchSW_3D, SonTouchSW_3D_1, SonTouchSW_3D_2);
  }
  static constexpr bool isBoxSW1D(DeviceTypeSet deviceTypeSet) noexcept {
    return deviceTypeSet == SonBoxSW_1D;
  }
  // Like the touch families, the box families reach the socket counts but not the dimmer test.
  static constexpr bool isBoxSW2D(DeviceTypeSet deviceTypeSet) noexcept {
    return isAnyOf(deviceTypeSet, SonBoxSW_2D, SonBoxSW_2D_1);
  }
  static constexpr bool isBoxSW3D(DeviceTypeSet deviceTypeSet) noexcept {
    return isAnyOf(deviceTypeSet, SonBoxSW_3D, SonBoxSW_3D_1, SonBoxSW_3D_2);
  }

  static constexpr bool isCurtainWithoutLocationDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return isAnyOf(deviceTypeSet, SonCurtain_1D, SonCurtain_2D);
  }
  // Shares no type with isCurtainWithoutLocationDevice, so code that handles every curtain has to
  // ask both.
  static constexpr bool isCurtainWithLocationDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return deviceTypeSet == SonCurtainLoc;
  }
  static constexpr bool isTemperatureLampDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return deviceTypeSet == SonTempLED;
  }
  static constexpr bool isRGBLampDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return deviceTypeSet == SonRGBLED;
  }
  static constexpr bool isRGBWLampDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return deviceTypeSet == SonRGBWLED;
  }
  static constexpr bool isIRDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return deviceTypeSet == SonIR;
  }

  // The same type is also a dimmer and a four-socket device, so a chain of else-if tests gives
  // different results depending on which question comes first.
  static constexpr bool isDimmerPowerStatisticsDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return deviceTypeSet == SonDimmer_4D_E_LMS;
  }
  static constexpr bool isSocketPowerStatisticsDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return deviceTypeSet == SonOutlet_1D_E;
  }
  static constexpr bool isPowerStatisticsDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return isDimmerPowerStatisticsDevice(deviceTypeSet) ||
           isSocketPowerStatisticsDevice(deviceTypeSet);
  }

  // The x2 plugs are counted by gang here, so SonPlug_1Dx2 satisfies both this test and
  // isTwoSocketDevice. Types without any outlet, such as SonLock and the environment monitors, are
  // counted as one.
  static constexpr bool is1SocketDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return isAnyOf(deviceTypeSet, SonAlarm, Son86_1S, SonSW_1D, SonSW_1S, Son86_1S_315_2262_SC,
                   SonSW_1S_433_2262, SonLight_1S_433_1527_SC, SonPlug_1S_433_1527, SonLED_1S,
                   SonDimmerPWM_1D, SonPlug_1D, SonPlug_1Dx2, SonOutlet_1D, SonIR, SonLock,
                   SonCurtain_1D, SonCurtainLoc, SonTempLED, SonRGBLED, SonRGBWLED, SonCamera,
                   RemoteController, SecurityController, EntranceGuard, InfraredWarning,
                   FuelGasWarning, EnvMonitorPlus_W, EnvMonitor_W, SonOutlet_1D_E, Scenepanel_1D) ||
           isDimmer1D(deviceTypeSet) || isDimmerSW1D(deviceTypeSet) || isTouchSW1D(deviceTypeSet) ||
           isBoxSW1D(deviceTypeSet);
  }
  // SonPlug_2Dx2 has two gangs and also satisfies isTwoSocketDevice, whereas SonPlug_2D satisfies
  // only this test.
  static constexpr bool is2SocketDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return isAnyOf(deviceTypeSet, SonSW_2D, SonSW_2S, SonDimmerPWM_2D, SonPlug_2D, SonPlug_2Dx2,
                   SonCurtain_2D, ScenePanel_2D) ||
           isDimmer2D(deviceTypeSet) || isDimmerSW2D(deviceTypeSet) || isTouchSW2D(deviceTypeSet) ||
           isBoxSW2D(deviceTypeSet);
  }
  // ScenePanel_3D is left out, although the one- and two-key panels are in the matching lists
  // above. Code that needs its key count cannot get it from these tests.
  static constexpr bool is3SocketDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return isAnyOf(deviceTypeSet, MomSon, SonSW_3S, SonSW_3D, SonDimmerPWM_3D, SonPlug_3D,
                   SonPlug_3Dx2) ||
           isDimmer3D(deviceTypeSet) || isDimmerSW3D(deviceTypeSet) || isTouchSW3D(deviceTypeSet) ||
           isBoxSW3D(deviceTypeSet);
  }
  // SecurityController also passes is1SocketDevice, so the order in which a caller tests the
  // counts decides which one it gets.
  static constexpr bool is4SocketDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return isAnyOf(deviceTypeSet, SonDimmer_4D_E_LMS, SecurityController);
  }
  // Cuts across the gang counts: SonPlug_1Dx2 is also a one-socket device, SonPlug_2Dx2 a
  // two-socket one, and SonPlug_3Dx2 and MomSon three-socket ones.
  static constexpr bool isTwoSocketDevice(DeviceTypeSet deviceTypeSet) noexcept {
    return isAnyOf(deviceTypeSet, MomSon, SonPlug_1Dx2, SonPlug_2Dx2, SonPlug_3Dx2);
  }
};

} // namespace vaxo
