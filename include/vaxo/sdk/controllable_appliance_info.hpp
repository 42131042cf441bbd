#pragma once

#include <vaxo/kit/enumeration.hpp>
#include <vaxo/protocol/device_type_set.hpp>
#include <vaxo/protocol/firmware_version.hpp>
#include <vaxo/protocol/on_off_status.hpp>
#include <vaxo/protocol/para_structure.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vaxo {

// One controllable appliance (relay, dimmer channel, socket, curtain, lamp, infrared blaster or
// environment monitor) as one received message reports it: its address and whatever state,
// configuration and readings the message carries for it. Fields the message says nothing about
// stay absent. The receive path hands it out frozen; an app may also build one itself, for
// instance to address a high-level command. It has no equality operator: every message yields
// objects of its own.
struct ControllableApplianceInfo {
  // An appliance's configuration. The speeds are clamped to the ranges the gateway accepts.
  struct ConfInfo {
    // The turn-on mode of a dimmable appliance.
#define VAXO_TURN_ON_MODE_ENTRIES(X) X(UserDefault, 1) X(TurnOffValue, 2)
    VAXO_ENUM_DECLARE(TurnOnMode, VAXO_TURN_ON_MODE_ENTRIES);

    // The device type only selects how turnOnBrightPercent is built: a colour lamp takes its
    // turn-on colour from the first four (or five) numbers of the list, as Red, Green, Blue,
    // Bright (and W); every other type takes turnOnBrightPercentRaw. A turn-on mode without an
    // entry (0 when the message has none) reads as UserDefault. Numbers widen to the 64-bit
    // word with their sign.
    ConfInfo(DeviceTypeSet deviceTypeSet, std::int32_t turnOnModeRaw,
             std::int32_t turnOnBrightPercentRaw, std::int32_t minBrightPercentRaw,
             std::int32_t brightAdjSpeedRaw, std::int32_t onOffBrightAdjSpeedRaw,
             std::int32_t slowlyOnBrightAdjSpeedRaw, std::int32_t slowlyOffBrightAdjSpeedRaw,
             const std::vector<std::int32_t> &turnOnBrightPercentRawList);

    TurnOnMode turnOnMode;
    ParaStructure turnOnBrightPercent;
    ParaStructure minBrightPercent;
    std::int32_t brightAdjSpeed;          // 1..15
    std::int32_t onOffBrightAdjSpeed;     // 1..15
    std::int32_t slowlyOnBrightAdjSpeed;  // 1..60
    std::int32_t slowlyOffBrightAdjSpeed; // 1..60
  };

  // One infrared value of an infrared blaster: index and command packed in the word.
  struct IrInfo {
    IrInfo(std::string sn, DeviceTypeSet deviceTypeSet, std::int32_t applianceIndex,
           ParaStructure para);

    const std::string sn;
    const DeviceTypeSet deviceTypeSet;
    const std::int32_t applianceIndex;
    const ParaStructure para;
  };

  // One reading of a Wi-Fi environment monitor. hcho and tvoc arrive in thousandths and
  // temperature in tenths; they are stored in whole units, truncated toward zero. The
  // constructor takes the readings first, in the order the monitor reports them.
  struct AirQualityInfo {
    AirQualityInfo(std::int32_t pm1_0Raw, std::int32_t pm2_5Raw, std::int32_t pm10Raw,
                   std::int32_t hchoRaw, std::int32_t tvocRaw, std::int32_t temperatureRaw,
                   std::int32_t humidityRaw, std::int32_t aqiRaw, std::string sn,
                   DeviceTypeSet deviceTypeSet, std::int32_t applianceIndex,
                   std::int32_t subDevType);

    const std::string sn;
    const DeviceTypeSet deviceTypeSet;
    const std::int32_t applianceIndex;
    const std::int32_t subDevType;
    const std::int32_t pm1_0;
    const std::int32_t pm2_5;
    const std::int32_t pm10;
    const std::int32_t hcho;
    const std::int32_t tvoc;
    const std::int32_t temperature;
    const std::int32_t humidity;
    const std::int32_t aqi;
  };

  // One reading of the extended Wi-Fi environment monitor, scaled like AirQualityInfo. The
  // monitor reports its sub-device type first, so the constructor takes it first.
  struct AirQualityPlusInfo {
    AirQualityPlusInfo(std::int32_t subDevType, std::int32_t pm1_0Raw, std::int32_t pm2_5Raw,
                       std::int32_t pm10Raw, std::int32_t hchoRaw, std::int32_t tvocRaw,
                       std::int32_t temperatureRaw, std::int32_t humidityRaw, std::int32_t co2Raw,
                       std::int32_t luxRaw, std::int32_t aqiRaw, std::int32_t battRaw,
                       std::string sn, DeviceTypeSet deviceTypeSet, std::int32_t applianceIndex);

    const std::int32_t subDevType;
    const std::string sn;
    const DeviceTypeSet deviceTypeSet;
    const std::int32_t applianceIndex;
    const std::int32_t pm1_0;
    const std::int32_t pm2_5;
    const std::int32_t pm10;
    const std::int32_t hcho;
    const std::int32_t tvoc;
    const std::int32_t temperature;
    const std::int32_t humidity;
    const std::int32_t co2;
    const std::int32_t lux;
    const std::int32_t aqi;
    const std::int32_t batt;
  };

  // Every other field starts absent.
  ControllableApplianceInfo(std::string sn, DeviceTypeSet devType, std::int32_t applianceIndex);

  const std::string sn; // the gateway's serial
  DeviceTypeSet devType;
  std::int32_t applianceIndex; // counts across all devices of the type; bit i of its masks
  std::optional<std::int32_t> deviceIndex;
  std::optional<FirmwareVersion> fwVersion; // reported for the whole device type
  std::optional<bool> status;               // relay on
  std::optional<bool> onlineStatus;
  std::optional<ParaStructure> para; // brightness, colour, power or first value, by type
  std::optional<bool> ledStatus;
  std::optional<OnOffStatus> powerOnStatus;
  std::optional<ConfInfo> confInfo;
  std::optional<std::vector<IrInfo>> irInfoList;
  // The receive path leaves both readings absent: it reports them in ControllableDeviceInfo.
  std::optional<AirQualityInfo> airQualityInfo;
  std::optional<AirQualityPlusInfo> airQualityPlusInfo;
};

VAXO_ENUM_TRAITS_WITH_RAW(ControllableApplianceInfo::ConfInfo::TurnOnMode, std::int32_t, true,
                          VAXO_TURN_ON_MODE_ENTRIES);
#undef VAXO_TURN_ON_MODE_ENTRIES

} // namespace vaxo
