// Commands per second of two control builders in V1 and V2, beside the same JSON object built
// and serialised by hand with Boost.JSON: the frame and the sequence number should cost next to
// nothing over the hand-built object, and the V2 envelope a small multiple of it.

#include <vaxo/creator/control_cmd_creator.hpp>
#include <vaxo/crypto/secret_settings.hpp>

#include "bench_support.hpp"

#include <boost/json/object.hpp>
#include <boost/json/serialize.hpp>

#include <cstdint>
#include <string>

namespace {

using vaxo::ControlCmdCreator;
using vaxo::DeviceTypeSet;
using vaxo::FactoryID;
using vaxo::ParaStructure;
using vaxo::ProtocolVersion;

constexpr const char *kSn = "GW-00012345";
constexpr std::uint64_t kColour = 0x64'40'80'FF;

void onOff(benchmark::State &state, ProtocolVersion version) {
  for (auto _ : state) {
    std::string text = ControlCmdCreator::controlApplianceOnOff(kSn, DeviceTypeSet::MomSon, 1, true,
                                                                FactoryID::TAVORA, version);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}

void rgbw(benchmark::State &state, ProtocolVersion version) {
  const ParaStructure para(kColour);
  for (auto _ : state) {
    std::string text = ControlCmdCreator::rgbwParaAdjust(kSn, DeviceTypeSet::SonRGBWLED, 1, para,
                                                         FactoryID::TAVORA, version);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}

// The reference: the same members with a fixed sequence number, no frame, no envelope.
void handBuiltOnOff(benchmark::State &state) {
  for (auto _ : state) {
    boost::json::object json;
    json.emplace("sn", kSn);
    json.emplace("seq", std::int64_t{123456789});
    json.emplace("factoryID", std::int64_t{135808});
    json.emplace("cmd", "set");
    boost::json::object payload;
    payload.emplace("rlyMask", "2");
    payload.emplace("rlyAction", "2");
    json.emplace("mom_son", std::move(payload));
    std::string text = boost::json::serialize(json);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}

void handBuiltRgbw(benchmark::State &state) {
  for (auto _ : state) {
    boost::json::object json;
    json.emplace("sn", kSn);
    json.emplace("seq", std::int64_t{123456789});
    json.emplace("factoryID", std::int64_t{135808});
    json.emplace("cmd", "set");
    boost::json::object payload;
    payload.emplace("rlyMask", "2");
    payload.emplace("rlyAction", "2");
    payload.emplace("paraMask", "2");
    payload.emplace("para", static_cast<std::int64_t>(kColour));
    json.emplace("sonRGBWLED", std::move(payload));
    std::string text = boost::json::serialize(json);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}

} // namespace

int main(int argc, char **argv) {
  // Values for this program only; they match no gateway.
  vaxo::SecretSettings secrets;
  secrets.L1_KEY_FIX_PART = "bnch5";
  vaxo::configureSecrets(secrets);

  using vaxo::bench::add;
  using vaxo::bench::compare;
  add("onOff/handBuilt", handBuiltOnOff);
  add("onOff/V1", onOff, ProtocolVersion::V1);
  add("onOff/V2", onOff, ProtocolVersion::V2);
  add("rgbw/handBuilt", handBuiltRgbw);
  add("rgbw/V1", rgbw, ProtocolVersion::V1);
  add("rgbw/V2", rgbw, ProtocolVersion::V2);
  for (const char *command : {"onOff", "rgbw"}) {
    const std::string reference = std::string(command) + "/handBuilt";
    compare(std::string(command) + "/V1", reference);
    compare(std::string(command) + "/V2", reference);
  }
  return vaxo::bench::run(argc, argv);
}
