/*
 * Translates device types between their text names and their numeric codes. One table of type and
 * code pairs is the single source: compile-time checks prove that it is ordered by ordinal and
 * free of duplicate codes, and a reverse array indexed by code is computed from it. Going from a
 * name to a code indexes the table by ordinal, and going from a code to a type indexes the reverse
 * array, so neither direction searches the table. Unknown has no code and serves as the gap
 * marker.
 */
#include <vaxo/protocol/device_type_util.hpp>

#include "protocol/device_type_code.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace vaxo {
namespace {

// Pairs a type with its code. A row's position matters as much as its contents, because lookups by
// type go straight to index ordinal - 1.
struct CodeRow {
  DeviceTypeSet type;
  std::int32_t code;
};

// One row per type with a code, in declaration order (every type after Unknown).
constexpr std::array<CodeRow, 70> kCodes{{
    {DeviceTypeSet::MomSon, 1},
    {DeviceTypeSet::SonAlarm, 2},
    {DeviceTypeSet::Son86_1S, 3},
    {DeviceTypeSet::SonSW_1D, 4},
    {DeviceTypeSet::SonSW_1S, 5},
    {DeviceTypeSet::SonSW_2D, 6},
    {DeviceTypeSet::SonSW_2S, 7},
    {DeviceTypeSet::SonSW_3D, 8},
    {DeviceTypeSet::SonSW_3S, 9},
    {DeviceTypeSet::Son86_1S_315_2262_SC, 10},
    {DeviceTypeSet::SonSW_1S_433_2262, 11},
    {DeviceTypeSet::SonLight_1S_433_1527_SC, 12},
    {DeviceTypeSet::SonPlug_1S_433_1527, 13},
    {DeviceTypeSet::SonLED_1S, 14},
    {DeviceTypeSet::SonDimmer_1D, 15},
    {DeviceTypeSet::SonDimmer_2D, 16},
    {DeviceTypeSet::SonDimmer_3D, 17},
    {DeviceTypeSet::SonDimmerSW_1D, 18},
    {DeviceTypeSet::SonDimmerSW_2D, 19},
    {DeviceTypeSet::SonDimmerSW_3D, 20},
    {DeviceTypeSet::SonTouchSW_1D, 21},
    {DeviceTypeSet::SonTouchSW_2D, 22},
    {DeviceTypeSet::SonTouchSW_3D, 23},
    {DeviceTypeSet::SonBoxSW_1D, 24},
    {DeviceTypeSet::SonBoxSW_2D, 25},
    {DeviceTypeSet::SonBoxSW_3D, 26},
    {DeviceTypeSet::SonDimmerPWM_1D, 27},
    {DeviceTypeSet::SonDimmerPWM_2D, 28},
    {DeviceTypeSet::SonDimmerPWM_3D, 29},
    {DeviceTypeSet::SonPlug_1D, 30},
    {DeviceTypeSet::SonPlug_2D, 31},
    {DeviceTypeSet::SonPlug_3D, 32},
    {DeviceTypeSet::SonPlug_1Dx2, 33},
    {DeviceTypeSet::SonPlug_2Dx2, 34},
    {DeviceTypeSet::SonPlug_3Dx2, 35},
    {DeviceTypeSet::SonCurtain_1D, 36},
    {DeviceTypeSet::SonCurtain_2D, 37},
    {DeviceTypeSet::SonTempLED, 39},
    {DeviceTypeSet::SonRGBLED, 42},
    {DeviceTypeSet::SonRGBWLED, 43},
    {DeviceTypeSet::SonOutlet_1D, 45},
    {DeviceTypeSet::SonIR, 48},
    {DeviceTypeSet::SonLock, 51},
    {DeviceTypeSet::SonCamera, 52},
    {DeviceTypeSet::SonCurtainLoc, 53},
    {DeviceTypeSet::SonDimmer_4D_E_LMS, 55},
    {DeviceTypeSet::SonOutlet_1D_E, 56},
    {DeviceTypeSet::SonDimmer_2D_1, 61},
    {DeviceTypeSet::SonDimmer_3D_1, 62},
    {DeviceTypeSet::SonDimmer_3D_2, 63},
    {DeviceTypeSet::SonDimmerSW_2D_1, 64},
    {DeviceTypeSet::SonDimmerSW_3D_1, 65},
    {DeviceTypeSet::SonDimmerSW_3D_2, 66},
    {DeviceTypeSet::SonTouchSW_2D_1, 67},
    {DeviceTypeSet::SonTouchSW_3D_1, 68},
    {DeviceTypeSet::SonTouchSW_3D_2, 69},
    {DeviceTypeSet::SonBoxSW_2D_1, 70},
    {DeviceTypeSet::SonBoxSW_3D_1, 71},
    {DeviceTypeSet::SonBoxSW_3D_2, 72},
    {DeviceTypeSet::RemoteController, 201},
    {DeviceTypeSet::SecurityController, 202},
    {DeviceTypeSet::EntranceGuard, 203},
    {DeviceTypeSet::InfraredWarning, 204},
    {DeviceTypeSet::FuelGasWarning, 205},
    {DeviceTypeSet::ScenePanel_2D, 206},
    {DeviceTypeSet::ScenePanel_6D, 207},
    {DeviceTypeSet::ScenePanel_3D, 208},
    {DeviceTypeSet::Scenepanel_1D, 209},
    {DeviceTypeSet::EnvMonitor_W, 311},
    {DeviceTypeSet::EnvMonitorPlus_W, 312},
}};

// Runs at compile time, so a bad edit to the table stops the build instead of giving wrong
// lookups.
constexpr bool codesAreWellFormed() {
  // The extra 1 stands for Unknown, which has no row; adding an enumerator without a row fails
  // here.
  if (kCodes.size() + 1 != enumCount<DeviceTypeSet>()) {
    return false;
  }
  for (std::size_t i = 0; i < kCodes.size(); ++i) {
    // Row i must hold ordinal i + 1, which is what lets findDeviceTypeNumber index without a
    // search. Codes must be positive because deviceTypeOfCode turns away 0 and below.
    if (ordinal(kCodes[i].type) != static_cast<std::int32_t>(i + 1) || kCodes[i].code <= 0) {
      return false;
    }
    // Comparing with the earlier rows covers every pair once. A repeated code would let the later
    // row overwrite the earlier one in the reverse array.
    for (std::size_t j = 0; j < i; ++j) {
      if (kCodes[j].code == kCodes[i].code) {
        return false;
      }
    }
  }
  return true;
}
static_assert(codesAreWellFormed(), "one positive, unique code per type after Unknown");

// Works out to 312 with the present rows and follows the table when a higher code is added.
constexpr std::int32_t kHighestCode = [] {
  std::int32_t highest = 0;
  for (const auto &row : kCodes) {
    highest = std::max(highest, row.code);
  }
  return highest;
}();

// The ordinal of the type of every code up to the highest, 0 where no type has it (Unknown,
// ordinal 0, has no code).
constexpr auto kTypeOfCode = [] {
  // One slot more than the highest code, so that code is itself a valid index. The braces zero the
  // slots, which marks the gaps between codes.
  std::array<std::uint8_t, kHighestCode + 1> types{};
  for (const auto &row : kCodes) {
    types[static_cast<std::size_t>(row.code)] = static_cast<std::uint8_t>(ordinal(row.type));
  }
  return types;
}();
// Ordinals are narrowed to one byte in the reverse array, so the enum must stay small enough for
// none to be cut off.
static_assert(enumCount<DeviceTypeSet>() <= 0xFF);

} // namespace

namespace detail {

// Code 42 finds ordinal 39 in its slot and gives SonRGBLED, while 38 is in range but finds 0 and
// gives none.
std::optional<DeviceTypeSet> deviceTypeOfCode(std::int32_t code) noexcept {
  // The range test has to come before the subscript; a negative code cast to std::size_t would
  // become a huge index.
  if (code <= 0 || code > kHighestCode) {
    return std::nullopt;
  }
  const auto type = kTypeOfCode[static_cast<std::size_t>(code)];
  if (type == 0) {
    return std::nullopt;
  }
  return static_cast<DeviceTypeSet>(type);
}

} // namespace detail

std::optional<std::int32_t>
DeviceTypeUtil::findDeviceTypeNumber(std::string_view deviceTypeString) noexcept {
  const auto type = fromRaw<DeviceTypeSet>(deviceTypeString);
  // Unknown must be turned away here, since its ordinal 0 would make the index below -1.
  if (!type || *type == DeviceTypeSet::Unknown) {
    return std::nullopt;
  }
  // SonTempLED has ordinal 38, so it reads row 37 and yields code 39.
  return kCodes[static_cast<std::size_t>(ordinal(*type) - 1)].code;
}

std::optional<std::string_view>
DeviceTypeUtil::findDeviceTypeString(std::int32_t deviceTypeNumber) noexcept {
  if (const auto type = detail::deviceTypeOfCode(deviceTypeNumber)) {
    return raw(*type);
  }
  return std::nullopt;
}

} // namespace vaxo
