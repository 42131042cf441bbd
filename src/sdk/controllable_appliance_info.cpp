/*
 * Turns raw numbers from a device message into the values an appliance record holds. The
 * constructors do all the conversion: settings are clamped or given a fallback, some air readings
 * are scaled down to whole units, and the rest is stored as received. The message reader in
 * controllable_device_info.cpp first creates an appliance from its identity alone, then attaches
 * the configuration and infrared values to it, while air quality records go into separate lists.
 */
#include <vaxo/sdk/controllable_appliance_info.hpp>

#include "sdk/para_word.hpp"

#include <algorithm>
#include <utility>

namespace vaxo {
namespace {

using TurnOnMode = ControllableApplianceInfo::ConfInfo::TurnOnMode;

// Upper ends of the speed ranges; the lower end is 1 in both, so a raw 0, which the message reader
// passes for a missing value, becomes 1.
constexpr std::int32_t kMaxAdjSpeed = 15;
constexpr std::int32_t kMaxSlowAdjSpeed = 60;

// The monitors report formaldehyde and volatile compounds in thousandths and temperature in
// tenths; C++ division truncates toward zero, as the readings are meant.
constexpr std::int32_t thousandths(std::int32_t raw) noexcept { return raw / 1000; }
// For example 235 becomes 23, and -5 becomes 0 rather than -1.
constexpr std::int32_t tenths(std::int32_t raw) noexcept { return raw / 10; }

} // namespace

// An unknown turn-on mode falls back to UserDefault instead of failing. A colour lamp takes its
// turn-on brightness from the list and ignores the single number; other types do the opposite.
// Speeds are forced into range, so 20 is stored as 15, or a slow speed of 90 as 60.
ControllableApplianceInfo::ConfInfo::ConfInfo(
    DeviceTypeSet deviceTypeSet, std::int32_t turnOnModeRaw, std::int32_t turnOnBrightPercentRaw,
    std::int32_t minBrightPercentRaw, std::int32_t brightAdjSpeedRaw,
    std::int32_t onOffBrightAdjSpeedRaw, std::int32_t slowlyOnBrightAdjSpeedRaw,
    std::int32_t slowlyOffBrightAdjSpeedRaw,
    const std::vector<std::int32_t> &turnOnBrightPercentRawList)
    : turnOnMode(fromRaw<TurnOnMode>(turnOnModeRaw).value_or(TurnOnMode::UserDefault)),
      turnOnBrightPercent(detail::isColourLamp(deviceTypeSet)
                              ? detail::colourWordOf(turnOnBrightPercentRawList)
                              : detail::wordOf(turnOnBrightPercentRaw)),
      minBrightPercent(detail::wordOf(minBrightPercentRaw)),
      brightAdjSpeed(std::clamp(brightAdjSpeedRaw, 1, kMaxAdjSpeed)),
      onOffBrightAdjSpeed(std::clamp(onOffBrightAdjSpeedRaw, 1, kMaxAdjSpeed)),
      slowlyOnBrightAdjSpeed(std::clamp(slowlyOnBrightAdjSpeedRaw, 1, kMaxSlowAdjSpeed)),
      slowlyOffBrightAdjSpeed(std::clamp(slowlyOffBrightAdjSpeedRaw, 1, kMaxSlowAdjSpeed)) {}

ControllableApplianceInfo::IrInfo::IrInfo(std::string sn, DeviceTypeSet deviceTypeSet,
                                          std::int32_t applianceIndex, ParaStructure para)
    : sn(std::move(sn)), deviceTypeSet(deviceTypeSet), applianceIndex(applianceIndex), para(para) {}

// The eight readings come first, in the order the message carries them, and all are 32-bit
// integers, so a changed order would compile and mix up the values.
ControllableApplianceInfo::AirQualityInfo::AirQualityInfo(
    std::int32_t pm1_0Raw, std::int32_t pm2_5Raw, std::int32_t pm10Raw, std::int32_t hchoRaw,
    std::int32_t tvocRaw, std::int32_t temperatureRaw, std::int32_t humidityRaw,
    std::int32_t aqiRaw, std::string sn, DeviceTypeSet deviceTypeSet, std::int32_t applianceIndex,
    std::int32_t subDevType)
    : sn(std::move(sn)), deviceTypeSet(deviceTypeSet), applianceIndex(applianceIndex),
      subDevType(subDevType), pm1_0(pm1_0Raw), pm2_5(pm2_5Raw), pm10(pm10Raw),
      hcho(thousandths(hchoRaw)), tvoc(thousandths(tvocRaw)), temperature(tenths(temperatureRaw)),
      humidity(humidityRaw), aqi(aqiRaw) {}

// Unlike AirQualityInfo, the sub-type leads the parameters because it is the first of the twelve
// numbers in the message. A raw hcho of 1250 is stored as 1.
ControllableApplianceInfo::AirQualityPlusInfo::AirQualityPlusInfo(
    std::int32_t subDevType, std::int32_t pm1_0Raw, std::int32_t pm2_5Raw, std::int32_t pm10Raw,
    std::int32_t hchoRaw, std::int32_t tvocRaw, std::int32_t temperatureRaw,
    std::int32_t humidityRaw, std::int32_t co2Raw, std::int32_t luxRaw, std::int32_t aqiRaw,
    std::int32_t battRaw, std::string sn, DeviceTypeSet deviceTypeSet, std::int32_t applianceIndex)
    : subDevType(subDevType), sn(std::move(sn)), deviceTypeSet(deviceTypeSet),
      applianceIndex(applianceIndex), pm1_0(pm1_0Raw), pm2_5(pm2_5Raw), pm10(pm10Raw),
      hcho(thousandths(hchoRaw)), tvoc(thousandths(tvocRaw)), temperature(tenths(temperatureRaw)),
      humidity(humidityRaw), co2(co2Raw), lux(luxRaw), aqi(aqiRaw), batt(battRaw) {}

// Sets only the identity; the message reader fills in states and values afterwards.
ControllableApplianceInfo::ControllableApplianceInfo(std::string sn, DeviceTypeSet devType,
                                                     std::int32_t applianceIndex)
    : sn(std::move(sn)), devType(devType), applianceIndex(applianceIndex) {}

} // namespace vaxo
