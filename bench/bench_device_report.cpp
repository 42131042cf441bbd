// The device readers of a gateway's status report beside the bare parse of the same text: one
// DevicePara::initialFromRaw per device-type object of the report, as the receive path does.
// "parseAndRead" is the whole work of a report (parse, find the device-type keys, read each
// device); "read" the readers alone (a DevicePara built, read and dropped per device) on objects
// found beforehand. Both are read against "parse".
#include <vaxo/protocol/device_para.hpp>

#include "bench_support.hpp"

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace {

// A gateway with its own relays and five kinds of sub-device, as one status report.
constexpr std::string_view kReport =
    R"({"sn":"GW-00012345","seq":123456790,"cmd":"getStatusAck","factoryID":135808,)"
    R"("fwVersion":"2.1.7",)"
    R"("mom_son":{"rfInstall":"1","onlineStatus":"1","rlyStatus":"5","rlyMask":"F",)"
    R"("ledStatus":"5","ledMask":"F","onOffStatus":"9","onOffRlyMask":"3",)"
    R"("powerOnStatus":[1,0,2,1],"ver":"2.1.7"},)"
    R"("sonSW_2D":{"rfInstall":"3F","onlineStatus":"3B","rlyStatus":"1A2","rlyMask":"FFF",)"
    R"("ledStatus":"0","ledMask":"FFF","confMask":"FFF","ver":"1.4.2"},)"
    R"("sonDimmer_1D":{"rfInstall":"F","onlineStatus":"D","rlyStatus":"5","rlyMask":"F",)"
    R"("brightPercent":[80,45,100,10],"brightPercentMask":"F",)"
    R"("turnOnBrightPercent":[100,100,50,50],)"
    R"("minBrightPercent":[5,5,10,10],"brightAdjSpeed":[3,3,3,3],)"
    R"("ver":"1.2.0"},)"
    R"("sonRGBWLED":{"rfInstall":"3","onlineStatus":"3","rlyStatus":"1","rlyMask":"3",)"
    R"("para":[1684111615,16711935],"paraMask":"3","brightPercent":[100,60],"ver":"1.0.9"},)"
    R"("sonTempLED":{"rfInstall":"1","onlineStatus":"1","rlyStatus":"1","rlyMask":"1",)"
    R"("tempAction":"1","tempMask":"1","para":[12900],"paraMask":"1","ver":"1.0.4"},)"
    R"("sonCurtainLoc":{"rfInstall":"3","onlineStatus":"2","curtainAction":[35,100],)"
    R"("curtainMask":"3","needAck":1,"ver":"1.1.0"}})";

struct Device {
  const boost::json::object *object;
  vaxo::DeviceTypeSet type;
};

// The device-type objects of a report, in its order, as the receive path finds them.
template <class Visit> void forEachDevice(const boost::json::object &report, Visit &&visit) {
  for (const auto &member : report) {
    const auto type = vaxo::fromRaw<vaxo::DeviceTypeSet>(member.key());
    if (type && member.value().is_object()) {
      visit(Device{&member.value().get_object(), *type});
    }
  }
}

void readDevice(const Device &device) {
  vaxo::DevicePara para;
  para.initialFromRaw(*device.object, device.type);
  benchmark::DoNotOptimize(para);
}

void parse(benchmark::State &state) {
  for (auto _ : state) {
    auto parsed = boost::json::parse(kReport);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kReport.size()));
}

void parseAndRead(benchmark::State &state) {
  for (auto _ : state) {
    const auto parsed = boost::json::parse(kReport);
    forEachDevice(parsed.get_object(), readDevice);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kReport.size()));
}

// The readers alone: the device objects are found once, before the loop.
void readOnly(benchmark::State &state) {
  const auto parsed = boost::json::parse(kReport);
  std::vector<Device> devices;
  forEachDevice(parsed.get_object(), [&](const Device &device) { devices.push_back(device); });
  for (auto _ : state) {
    for (const auto &device : devices) {
      readDevice(device);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kReport.size()));
}

} // namespace

int main(int argc, char **argv) {
  using vaxo::bench::add;
  using vaxo::bench::compare;
  using vaxo::bench::named;
  const std::string at = named("/", std::to_string(kReport.size())) + "B";
  add(named("report/parse", at), parse);
  add(named("report/parseAndRead", at), parseAndRead);
  add(named("report/read", at), readOnly);
  compare(named("report/parseAndRead", at), named("report/parse", at));
  compare(named("report/read", at), named("report/parse", at));
  return vaxo::bench::run(argc, argv);
}
