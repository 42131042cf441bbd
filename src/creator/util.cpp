#include <vaxo/creator/util.hpp>

#include <vaxo/protocol/device_type_classify.hpp>
#include <vaxo/protocol/protocol_comm.hpp>

#include "creator/util_internal.hpp"
#include "crypto/l1_envelope.hpp"

#include <chrono>
#include <random>
#include <utility>

namespace vaxo {
namespace detail {

std::int32_t randomSeqAt(std::int64_t epochMillis) {
  const auto bound = static_cast<std::int32_t>(epochMillis % 1'000'000'000);
  // An empty range (bound 0, or a clock before 1970) has nothing to draw from; 0 is a valid
  // sequence number and what the caller expects.
  if (bound <= 0) {
    return 0;
  }
  thread_local std::mt19937 engine = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937(seed);
  }();
  return std::uniform_int_distribution<std::int32_t>(0, bound - 1)(engine);
}

std::string_view framePrefix() noexcept { return raw(ProtocolComm::WanPrefix); }

std::string_view frameSuffix() noexcept { return raw(ProtocolComm::Suffix); }

} // namespace detail

namespace {

// The body between the prefix every outgoing command carries and the suffix.
std::string frameText(std::string_view body) {
  const std::string_view prefix = detail::framePrefix();
  const std::string_view suffix = detail::frameSuffix();
  std::string framed;
  framed.reserve(prefix.size() + body.size() + suffix.size());
  framed.append(prefix).append(body).append(suffix);
  return framed;
}

} // namespace

std::int32_t Util::randomSeq() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return detail::randomSeqAt(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::string Util::encode(std::string_view cmdRaw, ProtocolVersion protocolVersion) {
  if (protocolVersion == ProtocolVersion::V2) {
    // The envelope is written straight into its frame.
    auto framed = detail::l1Encode(cmdRaw, detail::framePrefix(), detail::frameSuffix());
    if (framed) {
      return std::move(*framed);
    }
  }
  return frameText(cmdRaw);
}

std::int32_t Util::getApplianceAmount(DeviceTypeSet deviceTypeSet) noexcept {
  // From the largest count down: a type in more than one group gets the larger count.
  if (DeviceTypeClassify::is4SocketDevice(deviceTypeSet)) {
    return 4;
  }
  if (DeviceTypeClassify::is3SocketDevice(deviceTypeSet)) {
    return 3;
  }
  if (DeviceTypeClassify::is2SocketDevice(deviceTypeSet)) {
    return 2;
  }
  return 1;
}

std::int32_t Util::getDeviceIndex(DeviceTypeSet deviceTypeSet,
                                  std::int32_t applianceIndex) noexcept {
  return applianceIndex / getApplianceAmount(deviceTypeSet);
}

} // namespace vaxo
