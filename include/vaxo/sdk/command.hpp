#pragma once

#include <vaxo/kit/enumeration.hpp>
#include <vaxo/kit/record.hpp>
#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/on_off_status.hpp>
#include <vaxo/protocol/para_structure.hpp>
#include <vaxo/protocol/week_mask.hpp>
#include <vaxo/sdk/controllable_appliance_info.hpp>
#include <vaxo/sdk/detectable_appliance_info.hpp>
#include <vaxo/sdk/detectable_appliance_status.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vaxo {

// The high-level commands, for an app that works from a gateway serial or from the result
// objects the receive path handed it. Each function builds one command (a list of them where it
// says so) with the firm code TAVORA_NEUTRAL and protocol version V2, so the text is in an L1
// envelope and the secrets must have been configured. A function that returns std::optional
// gives no value when its result object does not fit the command (a device type the command
// does not suit, or a trigger without index); nothing else is checked. Of a result object only
// its serial, device type and indexes are read. Nothing is sent, stored or logged, nothing is
// shared between calls, and an error a builder raises reaches the caller unchanged.
struct Command {
  Command() = delete;

  // Scanning for, adding and deleting sub-devices.
  struct AddAndDelDeviceCmd {
    AddAndDelDeviceCmd() = delete;

    static std::string startScan(std::string_view sn);
    static std::string stopScan(std::string_view sn);
    static std::string addRF433Device(std::string_view sn, DeviceTypeSet devTypeSet);

    // Deletes the device that holds appliance `applianceIndex`: the index divided by the type's
    // appliances per device, toward zero (-1 on a three-gang type is device 0).
    static std::string deleteDevice(std::string_view sn, DeviceTypeSet devTypeSet,
                                    std::int32_t applianceIndex);
  };

  // The gateway's own firmware.
  struct GatewayCmd {
    GatewayCmd() = delete;

    static std::string getGatewayFirmwareVersionCmd(std::string_view sn);

    // Tells the gateway to fetch new firmware from `updateUrl`:`updatePort` at `firmwarePath`.
    static std::string startGatewayFirmwareUpgrade(std::string_view sn, std::string_view updateUrl,
                                                   std::int32_t updatePort,
                                                   std::string_view firmwarePath);
  };

  // Queries of everything a gateway knows and of one appliance.
  struct GetInfoCmd {
    GetInfoCmd() = delete;

    static std::string getAllInfoCmd(std::string_view sn);

    // `applianceIndex` is sent as it is (an appliance, not a device).
    static std::string getApplianceStatusCmd(std::string_view sn, DeviceTypeSet deviceTypeSet,
                                             std::int32_t applianceIndex);
  };

  // Settings an appliance keeps.
  struct ConfigureCmd {
    ConfigureCmd() = delete;

    // Any device type.
    static std::string modifyApplianceOnOffStatus(const ControllableApplianceInfo &info,
                                                  OnOffStatus onOffStatus);

    // Dimmers only.
    static std::optional<std::string>
    modifyMinimumBrightPercent(const ControllableApplianceInfo &info,
                               std::int32_t minBrightPercent);

    // Dimmers only.
    static std::optional<std::string>
    modifyTurnOnBrightPercent(const ControllableApplianceInfo &info,
                              std::int32_t turnOnBrightPercent);

    // Dimmers and colour-temperature lamps.
    static std::optional<std::string>
    modifyOnOffBrightAdjustSpeed(const ControllableApplianceInfo &info, std::int32_t adjustSpeed);

    // RGB and RGBW lamps: the turn-on colour.
    static std::optional<std::string>
    modifyRGBDeviceTurnOnPara(const ControllableApplianceInfo &info, const ParaStructure &para);
  };

  // Acting on appliances at once.
  struct ControlCmd {
    ControlCmd() = delete;

#define VAXO_CONTROL_ACTION_ENTRIES(X) X(On) X(Off)
    VAXO_ENUM_DECLARE(ControlAction, VAXO_CONTROL_ACTION_ENTRIES);

    // Every type but input detectors, alarms and cameras.
    static std::optional<std::string> controlApplianceCmd(const ControllableApplianceInfo &info,
                                                          ControlAction controlAction);

    // One group command per gateway and device type: gateways in the order they first appear
    // in the list, and within one its device types likewise, each with its appliance indexes in
    // first-appearance order, repeats dropped. Appliances of types controlApplianceCmd refuses
    // are left out; the list is empty when none is left.
    static std::vector<std::string>
    controlApplianceGroupCmd(const std::vector<ControllableApplianceInfo> &infoList,
                             ControlAction controlAction);

    // Switches a light on at the setting in `para`, read by the kind of light: a dimmer takes
    // the low 32 bits of the word as a signed brightness; a colour-temperature lamp byte 0 as
    // brightness and byte 1 as colour temperature; an RGB or RGBW lamp the word as its colour.
    // No value for any other type.
    static std::optional<std::string>
    adjustableLightControlCmd(const ControllableApplianceInfo &info, const ParaStructure &para);

    // Curtains without position.
    static std::optional<std::string> curtainControlCmd(const ControllableApplianceInfo &info,
                                                        ParaStructure::CurtainAction curtainAction);

    // Positionable curtains: a position 0 to 100, or a code of
    // ParaStructure::CurtainWithLocAction; the number widens to the word with its sign.
    static std::optional<std::string>
    curtainWithLocationControlCmd(const ControllableApplianceInfo &info,
                                  std::int32_t curtainLocationPercentage);

    // Infrared blasters.
    static std::optional<std::string> irControlCmd(const ControllableApplianceInfo &info,
                                                   ParaStructure::IrCmd irCmd,
                                                   std::int32_t irIndex);

    // Fires the trigger of an input detector, addressed by its trigger index. No value when the
    // detectable appliance has no device type or no index, or is not an input detector.
    static std::optional<std::string>
    activateDetectableApplianceCmd(const DetectableApplianceInfo &detectableApplianceInfo);
  };

  // Automations: user actions, and the triggers that run them.
  struct LinkageCmd {
    LinkageCmd() = delete;

    // One appliance's part of a user action: switch it on (`action` true) or off, with its
    // parameter word (brightness, colour, position, infrared code, or the on/off marker
    // ParaStructure::ParaAction::OnOff). Compares, hashes and prints the word by its bits.
    struct UserActionInfoNew {
      DeviceTypeSet devTypeSet = DeviceTypeSet::Unknown;
      std::int32_t applianceIndex = 0;
      bool action = false;
      ParaStructure para;
      VAXO_VALUE_RECORD(UserActionInfoNew, devTypeSet, applianceIndex, action, para)
    };

    // One "addAction" command with the sequence number it carries, for matching the gateway's
    // acknowledgement.
    struct AddUserActionListCmdReturnType {
      std::int64_t seq = 0;
      std::string cmd;
      VAXO_VALUE_RECORD(AddUserActionListCmdReturnType, seq, cmd)
    };

    // The "addAction" commands that store the user actions described, all for the detectable
    // appliance's gateway: one per device type in the order the types first appear, except that
    // an RGB or RGBW lamp gets one per item, and input detectors none. Within a type the items
    // go in ascending appliance index, each adding one parameter word; the parameter mask is the
    // appliance mask for types whose words carry values (dimmers, colour-temperature lamps,
    // curtains, infrared blasters), and otherwise marks the items whose word is the on/off
    // marker. Only the detectable appliance's serial is read.
    static std::vector<AddUserActionListCmdReturnType>
    addUserActionListCmd(const DetectableApplianceInfo &detectableApplianceInfo,
                         const std::vector<UserActionInfoNew> &bindApplianceInfoList);

    // Binds the stored user actions of `userActionIndexList` and the trigger conditions of
    // `detectableApplianceStatusList` to the detectable appliance's trigger. No value when the
    // detectable appliance has no index; its device type is not checked.
    static std::optional<std::string> bindUserActionListAndDetectableApplianceStatusListCmd(
        const DetectableApplianceInfo &detectableApplianceInfo,
        const std::vector<std::int32_t> &userActionIndexList,
        const std::vector<DetectableApplianceStatus> &detectableApplianceStatusList);
  };

  // Timers of both generations. `timestamp` is the timer's time in epoch milliseconds and
  // `weekMaskFromUserTimezone` the days as the user picked them in the system's time zone; no
  // day makes a one-shot timer. Where a function says so, a one-shot time that has already
  // passed is sent as its next occurrence by hour and minute after the current minute (today
  // or tomorrow, in the zone in force at the call; seconds and milliseconds dropped).
  struct TimerCmd {
    TimerCmd() = delete;

    static std::string getTimerV1Cmd(std::string_view sn);

    // Switches the appliance on (`action` true) or off; `enable` arms the timer. The time is
    // sent as given, also a past one-shot time.
    static std::string addTimerV1Cmd(const ControllableApplianceInfo &info, std::int64_t timestamp,
                                     bool enable, bool action,
                                     const WeekMask &weekMaskFromUserTimezone);

    // Replaces timer `timerIndex`; a past one-shot time moves to its next occurrence.
    static std::string modifyTimerV1Cmd(std::int32_t timerIndex,
                                        const ControllableApplianceInfo &info,
                                        std::int64_t timestamp, bool enable, bool action,
                                        const WeekMask &weekMaskFromUserTimezone);

    static std::string deleteTimerV1Cmd(std::string_view sn, std::int32_t timerIndex);

    // Runs the stored user actions of `userActionIndexList` under the trigger states of
    // `detectableApplianceStatusList`; a past one-shot time moves to its next occurrence.
    static std::string
    addTimerV2Cmd(std::string_view sn, const std::vector<std::int32_t> &userActionIndexList,
                  const std::vector<DetectableApplianceStatus> &detectableApplianceStatusList,
                  std::int64_t timestamp, bool enable, const WeekMask &weekMaskFromUserTimezone);

    // Replaces timer `timerIndex` as addTimerV2Cmd describes it.
    static std::string
    modifyTimerV2Cmd(std::string_view sn, std::int32_t timerIndex,
                     const std::vector<std::int32_t> &userActionIndexList,
                     const std::vector<DetectableApplianceStatus> &detectableApplianceStatusList,
                     std::int64_t timestamp, bool enable, const WeekMask &weekMaskFromUserTimezone);

    static std::string deleteTimerV2Cmd(std::string_view sn, std::int32_t timerIndex);
  };
};

VAXO_ENUM_TRAITS_PLAIN(Command::ControlCmd::ControlAction, VAXO_CONTROL_ACTION_ENTRIES);
#undef VAXO_CONTROL_ACTION_ENTRIES

} // namespace vaxo
