// Building the output-device view of one realistic gateway report, beside the bare Boost.JSON
// parse of the same report's text: the view should cost well under the parse it follows.

#include <vaxo/parser/protocol_parser.hpp>
#include <vaxo/sdk/controllable_device_info.hpp>

#include "support/gateway_report.hpp"

#include <benchmark/benchmark.h>
#include <boost/json/parse.hpp>

#include <algorithm>
#include <vector>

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

// On a shared machine the fastest of several repetitions is the steadiest figure; it is
// reported beside the median.
double fastest(const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); }

void repeated(benchmark::internal::Benchmark *b) {
  b->Repetitions(12)->ComputeStatistics("min", fastest)->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK(bareParse)->Apply(repeated);
BENCHMARK(controllableDeviceInfo)->Apply(repeated);

BENCHMARK_MAIN();
