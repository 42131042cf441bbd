// Building the output-device view of one realistic gateway report, beside the bare Boost.JSON
// parse of the same report's text: the view should cost well under the parse it follows.

#include <vaxo/parser/protocol_parser.hpp>
#include <vaxo/sdk/controllable_device_info.hpp>

#include "bench_support.hpp"
#include "support/gateway_report.hpp"

#include <boost/json/parse.hpp>

namespace {

void bareParse(benchmark::State &state) {
  for (auto _ : state) {
    auto value = boost::json::parse(vaxo::test::kGatewayReport);
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(vaxo::test::kGatewayReport.size()));
}

void controllableDeviceInfo(benchmark::State &state) {
  const auto content =
      vaxo::ProtocolParser::parse(boost::json::parse(vaxo::test::kGatewayReport).as_object());
  for (auto _ : state) {
    vaxo::ControllableDeviceInfo info(vaxo::test::kGatewayReportSn, *content->outputDevContent);
    benchmark::DoNotOptimize(info);
  }
  state.SetItemsProcessed(state.iterations());
}

} // namespace

int main(int argc, char **argv) {
  vaxo::bench::add("bareParse", bareParse);
  vaxo::bench::add("controllableDeviceInfo", controllableDeviceInfo);
  vaxo::bench::compare("controllableDeviceInfo", "bareParse");
  return vaxo::bench::run(argc, argv);
}
