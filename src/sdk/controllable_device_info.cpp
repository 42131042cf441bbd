#include <vaxo/sdk/controllable_device_info.hpp>

#include <vaxo/creator/util.hpp>
#include <vaxo/protocol/device_type_classify.hpp>

#include "kit/byte_budget.hpp"
#include "protocol/device_type_code.hpp"
#include "sdk/para_word.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

namespace vaxo {
namespace {

using Classify = DeviceTypeClassify;
using Appliance = ControllableApplianceInfo;
using Bits = std::vector<bool>;
using Numbers = std::vector<std::int32_t>;

template <class F> void forEachSet(const Bits &mask, F &&f) {
  for (std::size_t k = 0; k < mask.size(); ++k) {
    if (mask[k]) {
      f(k);
    }
  }
}

// Element p of a packed list, 0 when the list is missing or too short.
std::int32_t packedAt(const std::optional<Numbers> &list, std::size_t p) noexcept {
  return list && p < list->size() ? (*list)[p] : 0;
}

std::int32_t index32(std::size_t i) noexcept { return static_cast<std::int32_t>(i); }

std::vector<DeviceTypeSet> installedTypes(const Bits &installed) {
  return detail::collectCharged<DeviceTypeSet>([&](auto &&f) {
    forEachSet(installed, [&](std::size_t code) {
      // A position past the 32-bit range is no code of a type.
      if (code > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return;
      }
      if (const auto type = detail::deviceTypeOfCode(index32(code))) {
        f(*type);
      }
    });
  });
}

// Every appliance of one message, in creation order, and where each one sits in that list.
// An appliance is found by its type and appliance index (the serial is the same for the whole
// message): per type, element k of a slot list holds the position of appliance k plus one, 0
// for none. Positions stay valid while the list grows, unlike pointers into it. A slot list is
// as long as the highest index met, however few appliances there are, so it is charged too.
class ApplianceTable {
public:
  using Slots = std::vector<std::uint32_t>;

  ApplianceTable(std::string_view sn, std::size_t expected)
      : sn_((detail::chargeCopy(sn), sn)), serialBytes_(detail::ByteBudget::copyBytes(sn)) {
    detail::reserveCharged(appliances_, expected);
  }

  const std::string &sn() const noexcept { return sn_; }

  // One list of `count` objects that each hold a copy of the serial, placed at once.
  template <class T> void reserveWithSerials(std::vector<T> &list, std::size_t count) {
    detail::reserveCharged(list, count);
    detail::chargeEach(count, serialBytes_);
  }

  Slots &slotsOf(DeviceTypeSet type) noexcept {
    return slots_[static_cast<std::size_t>(ordinal(type))];
  }

  // Get or create. An appliance met again keeps the device index it was created with.
  Appliance &obtain(Slots &slots, DeviceTypeSet type, std::size_t deviceIndex,
                    std::size_t applianceIndex) {
    if (applianceIndex >= slots.size()) {
      if (applianceIndex >= slots.capacity()) {
        growSlots(slots, applianceIndex);
      }
      slots.resize(applianceIndex + 1, 0);
    }
    if (slots[applianceIndex] == 0) {
      if (appliances_.size() == appliances_.capacity()) {
        growAppliances();
      }
      detail::charge(serialBytes_);
      appliances_.emplace_back(sn_, type, index32(applianceIndex)).deviceIndex =
          index32(deviceIndex);
      slots[applianceIndex] = static_cast<std::uint32_t>(appliances_.size());
    }
    return appliances_[slots[applianceIndex] - 1];
  }

  Appliance *find(const Slots &slots, std::size_t applianceIndex) {
    return applianceIndex < slots.size() && slots[applianceIndex] != 0
               ? &appliances_[slots[applianceIndex] - 1]
               : nullptr;
  }

  std::vector<Appliance> release() && { return std::move(appliances_); }

private:
  [[gnu::noinline]] void growSlots(Slots &slots, std::size_t applianceIndex) {
    detail::reserveCharged(slots, std::max(applianceIndex + 1, 2 * slots.capacity()));
  }

  // Not expected, since the list is placed for every appliance the steps can create: growing
  // it copies every appliance, serial and all.
  [[gnu::noinline]] void growAppliances() {
    detail::chargeEach(appliances_.size(), serialBytes_);
    detail::reserveCharged(appliances_, std::max<std::size_t>(1, 2 * appliances_.capacity()));
  }

  std::string sn_;
  const std::size_t serialBytes_;
  std::vector<Appliance> appliances_;
  std::array<Slots, enumCount<DeviceTypeSet>()> slots_{};
};

std::size_t countSet(const std::optional<Bits> &mask) {
  return mask ? static_cast<std::size_t>(std::count(mask->begin(), mask->end(), true)) : 0;
}

// At least as many appliances as the installation and relay steps can create, so that the list
// is allocated once: growing it would copy every appliance, since their serial is const.
std::size_t applianceBound(const std::vector<std::pair<DeviceTypeSet, DevicePara>> &entries) {
  std::size_t bound = 0;
  for (const auto &[type, para] : entries) {
    // One device more: the gateway's first device and a Wi-Fi device need no set entry.
    bound +=
        (countSet(para.rfInstall) + 1) * static_cast<std::size_t>(Util::getApplianceAmount(type));
    bound += para.rlyMask ? countSet(para.rlyMask) : 3;
  }
  return bound;
}

// The steps for one device type's parameters, in the order in which they run: only the first
// two create appliances; the later ones update appliances that exist, and where two write one
// field the later one wins.
class EntryReader {
public:
  EntryReader(ApplianceTable &table, ControllableDeviceInfo &info, DeviceTypeSet type,
              const DevicePara &para)
      : table_(table), slots_(table.slotsOf(type)), info_(info), type_(type), para_(para),
        perDevice_(static_cast<std::size_t>(Util::getApplianceAmount(type))) {}

  void run() {
    createInstalled();
    readRelays();
    readOnline();
    readLeds();
    readChannelStates();
    readBrightness();
    readConfiguration();
    readValues();
    readVersion();
  }

private:
  template <class F> void forEachExisting(const Bits &mask, F &&f) {
    forEachSet(mask, [&](std::size_t k) {
      if (Appliance *appliance = table_.find(slots_, k)) {
        f(k, *appliance);
      }
    });
  }

  // The default masks of the steps are heap objects never freed: a background parse may still
  // run while the process exits, after the destructors of statics.
  void createInstalled() {
    static const Bits &wifiOnly = *new Bits{true};
    const Bits *install = Classify::isWifiOnlyDevice(type_) ? &wifiOnly
                          : para_.rfInstall                 ? &*para_.rfInstall
                                                            : nullptr;
    if (install == nullptr) {
      return;
    }
    // The gateway's own relays are always there, whatever its first entry says.
    const bool gateway = Classify::isGatewayDevice(type_);
    for (std::size_t i = 0; i < install->size() || (gateway && i == 0); ++i) {
      if ((gateway && i == 0) || (*install)[i]) {
        for (std::size_t k = i * perDevice_; k < (i + 1) * perDevice_; ++k) {
          table_.obtain(slots_, type_, i, k);
        }
      }
    }
  }

  void readRelays() {
    static const Bits &one = *new Bits{true};
    static const Bits &firstThree = *new Bits{true, true, true};
    const bool wifiOnly = Classify::isWifiOnlyDevice(type_);
    const Bits *mask = para_.rlyMask ? &*para_.rlyMask : wifiOnly ? &one : nullptr;
    const Bits *status = para_.rlyStatus ? &*para_.rlyStatus : wifiOnly ? &one : nullptr;
    if (mask != nullptr && status == nullptr) {
      status = mask; // a masked relay without a state reads as on
    } else if (mask == nullptr) {
      if (status == nullptr) {
        return;
      }
      mask = &firstThree; // whatever the type's appliance count
    }
    forEachSet(*mask, [&](std::size_t l) {
      Appliance &appliance = table_.obtain(slots_, type_, l / perDevice_, l);
      if (l < status->size()) {
        appliance.status = (*status)[l];
      }
      appliance.onlineStatus = true;
    });
  }

  void readOnline() {
    if (!para_.onlineStatus) {
      return;
    }
    const Bits &online = *para_.onlineStatus;
    for (std::size_t i = 0; i < online.size(); ++i) {
      for (std::size_t k = i * perDevice_; k < (i + 1) * perDevice_; ++k) {
        if (Appliance *appliance = table_.find(slots_, k)) {
          appliance->onlineStatus = online[i];
        }
      }
    }
  }

  void readLeds() {
    if (!para_.ledStatus || !para_.ledMask) {
      return;
    }
    const Bits &led = *para_.ledStatus;
    forEachExisting(*para_.ledMask, [&](std::size_t k, Appliance &appliance) {
      if (k < led.size()) {
        appliance.ledStatus = led[k];
      }
    });
  }

  // Without a mask every channel state counts.
  void readChannelStates() {
    if (!para_.onOffStatus) {
      return;
    }
    const auto &states = *para_.onOffStatus;
    const Bits *mask = para_.onOffRlyMask ? &*para_.onOffRlyMask : nullptr;
    const std::size_t end = mask ? std::min(mask->size(), states.size()) : states.size();
    for (std::size_t k = 0; k < end; ++k) {
      if (mask == nullptr || (*mask)[k]) {
        if (Appliance *appliance = table_.find(slots_, k)) {
          appliance->powerOnStatus = states[k];
        }
      }
    }
  }

  // Packed: one value per set bit, used up in bit order even where no appliance exists.
  void readBrightness() {
    if (!para_.brightPercent || !para_.brightPercentMask) {
      return;
    }
    const Numbers &values = *para_.brightPercent;
    std::size_t p = 0;
    forEachSet(*para_.brightPercentMask, [&](std::size_t k) {
      if (p < values.size()) {
        if (Appliance *appliance = table_.find(slots_, k)) {
          appliance->para = detail::wordOf(values[p]);
        }
        ++p;
      }
    });
  }

  void readConfiguration() {
    if (!para_.confMask) {
      return;
    }
    static const Numbers &noColour = *new Numbers{0};
    const Numbers &colour = para_.turnOnBrightPercent ? *para_.turnOnBrightPercent : noColour;
    std::size_t p = 0;
    forEachSet(*para_.confMask, [&](std::size_t m) {
      if (Appliance *appliance = table_.find(slots_, m)) {
        appliance->confInfo.emplace(
            type_, packedAt(para_.turnOnMode, p), packedAt(para_.turnOnBrightPercent, p),
            packedAt(para_.minBrightPercent, p), packedAt(para_.brightAdjSpeed, p),
            packedAt(para_.onOffBrightAdjSpeed, p), packedAt(para_.slowlyOnBrightAdjSpeed, p),
            packedAt(para_.slowlyOffBrightAdjSpeed, p), colour);
        if (para_.powerOnStatus && p < para_.powerOnStatus->size()) {
          appliance->powerOnStatus = (*para_.powerOnStatus)[p];
        }
      }
      ++p;
    });
  }

  void readValues() {
    static const Bits &monitorDefault = *new Bits{true};
    const bool monitor = Classify::isEnvMonitorDevice(type_);
    const bool powerStatistics = Classify::isPowerStatisticsDevice(type_);
    const auto &list = powerStatistics ? para_.power : para_.para;
    const Bits *mask = para_.paraMask ? &*para_.paraMask : monitor ? &monitorDefault : nullptr;
    if (mask == nullptr || !list) {
      return;
    }
    const std::span<const std::int32_t> values(*list);
    forEachExisting(*mask, [&](std::size_t a, Appliance &appliance) {
      if (monitor) {
        appliance.onlineStatus = true;
        readAirQuality(values, index32(a));
      } else if (detail::isColourLamp(type_)) {
        appliance.para = detail::colourWordOf(values);
      } else if (Classify::isIRDevice(type_)) {
        std::vector<Appliance::IrInfo> infrared;
        table_.reserveWithSerials(infrared, values.size());
        for (const std::int32_t v : values) {
          infrared.emplace_back(table_.sn(), type_, index32(a), detail::wordOf(v));
        }
        appliance.irInfoList = std::move(infrared);
      } else if (!values.empty()) {
        // Power arrives in tenths; the 32-bit division truncates toward zero before widening.
        appliance.para = detail::wordOf(powerStatistics ? values[0] / 10 : values[0]);
      }
    });
  }

  void readAirQuality(std::span<const std::int32_t> v, std::int32_t a) {
    const std::string &sn = table_.sn();
    if (type_ == DeviceTypeSet::EnvMonitor_W && v.size() >= 8) {
      auto &list = info_.updatedAirQualityInfoList.emplace(); // a list of one, made anew
      table_.reserveWithSerials(list, 1);
      list.emplace_back(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], sn, type_, a, 0);
    } else if (type_ == DeviceTypeSet::EnvMonitorPlus_W && v.size() >= 12) {
      auto &list = info_.updatedAirQualityPlusInfoList.emplace();
      table_.reserveWithSerials(list, 1);
      list.emplace_back(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11],
                        sn, type_, a);
    }
  }

  // By the message's own masks, not the defaults the relay and value steps fall back on.
  void readVersion() {
    const auto &mask = para_.rlyMask ? para_.rlyMask : para_.paraMask;
    if (!para_.ver || !mask) {
      return;
    }
    forEachExisting(*mask,
                    [&](std::size_t, Appliance &appliance) { appliance.fwVersion = para_.ver; });
  }

  ApplianceTable &table_;
  ApplianceTable::Slots &slots_;
  ControllableDeviceInfo &info_;
  const DeviceTypeSet type_;
  const DevicePara &para_;
  const std::size_t perDevice_;
};

} // namespace

// Every appliance, infrared value and reading, with its copy of the serial, and the lookup by
// appliance index are charged as they are made.
ControllableDeviceInfo::ControllableDeviceInfo(std::string_view sn,
                                               const ProtocolContent::OutputDevContent &content) {
  const detail::BudgetScope scope;
  if (content.outputDeviceInstalled) {
    installedControllableDeviceTypeList = installedTypes(*content.outputDeviceInstalled);
  }
  if (!content.devParaMap) {
    return;
  }
  ApplianceTable table(sn, applianceBound(*content.devParaMap));
  for (const auto &[type, para] : *content.devParaMap) {
    EntryReader(table, *this, type, para).run();
  }
  updatedControllableApplianceInfoList = std::move(table).release();
}

} // namespace vaxo
