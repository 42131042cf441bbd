#pragma once

// What every benchmark program of the library shares. This machine's noise (20 to 30 percent
// between runs) is larger than some of the margins the programs look at, so a bare run repeats
// every row, interleaves the repetitions of all rows in random order, and reports the minimum and
// the median beside the mean. Each row that has a reference ends the run with the ratio of its
// time to the reference's time, from the same run, at the minimum and at the median, in real and
// in CPU time.
//
// Any of the defaults yields to the same flag on the command line or in the environment
// (for example --benchmark_repetitions=1 for a quick look).
//
// The tables and the ratios go to standard output, or to the stream a program hands to run()
// (one whose library logs to standard output sends them elsewhere).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vaxo::bench {

inline double minimum(const std::vector<double> &values) {
  return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

// Registers one row under `name`; every row computes the minimum over its repetitions. The
// minimum of a rate counter (bytes or items per second) is its slowest repetition, not the rate
// of the fastest one: read rates off the median.
template <class Fn, class... Args>
benchmark::internal::Benchmark *add(const std::string &name, Fn &&fn, Args &&...args) {
  return benchmark::RegisterBenchmark(name.c_str(), std::forward<Fn>(fn),
                                      std::forward<Args>(args)...)
      ->ComputeStatistics("min", minimum);
}

namespace detail {

struct Comparison {
  std::string row;
  std::string reference;
};

inline std::vector<Comparison> &comparisons() {
  static std::vector<Comparison> list;
  return list;
}

// Hands every report to the display reporter chosen by --benchmark_format and keeps the minimum
// and median times of each row, to print the ratios once all rows have run. Real time is what the
// caller waits; CPU time leaves out the time the thread was not running, which on a busy machine
// makes it the steadier of the two.
class RatioReporter : public benchmark::BenchmarkReporter {
public:
  RatioReporter(benchmark::BenchmarkReporter *display, std::ostream &out)
      : display_(display), out_(out) {}

  bool ReportContext(const Context &context) override { return display_->ReportContext(context); }

  void ReportRuns(const std::vector<Run> &reports) override {
    for (const auto &run : reports) {
      if (run.error_occurred) {
        continue;
      }
      const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
      const Pair times{run.GetAdjustedRealTime() / unit, run.GetAdjustedCPUTime() / unit};
      auto &row = rows_[run.run_name.str()];
      if (run.run_type == Run::RT_Iteration) {
        // With a single repetition there are no aggregates: the one run stands for all.
        row.single = times;
      } else if (run.aggregate_name == "min") {
        row.min = times;
      } else if (run.aggregate_name == "median") {
        row.median = times;
      }
    }
    display_->ReportRuns(reports);
  }

  void Finalize() override {
    display_->Finalize();
    printRatios();
  }

private:
  struct Pair {
    double real = 0;
    double cpu = 0;
  };
  struct Row {
    Pair single, min, median;
    const Pair &minimum() const { return min.real > 0 ? min : single; }
    const Pair &middle() const { return median.real > 0 ? median : single; }
  };

  void printRatios() const {
    struct Line {
      std::string label;
      double ratios[4];
    };
    std::vector<Line> lines;
    std::size_t width = 0;
    for (const auto &c : comparisons()) {
      const auto row = rows_.find(c.row);
      const auto reference = rows_.find(c.reference);
      if (row == rows_.end() || reference == rows_.end()) {
        continue; // filtered out, or failed
      }
      const Pair &rmin = reference->second.minimum();
      const Pair &rmed = reference->second.middle();
      if (rmin.real <= 0 || rmin.cpu <= 0 || rmed.real <= 0 || rmed.cpu <= 0) {
        continue;
      }
      const Pair &min = row->second.minimum();
      const Pair &med = row->second.middle();
      lines.push_back(
          {c.row + " / " + c.reference,
           {min.real / rmin.real, med.real / rmed.real, min.cpu / rmin.cpu, med.cpu / rmed.cpu}});
      width = std::max(width, lines.back().label.size());
    }
    if (lines.empty()) {
      return;
    }
    const int w = static_cast<int>(width);
    const auto flags = out_.flags();
    const auto precision = out_.precision();
    out_ << "\nratio of times, row / reference (below 1: the row is faster)\n"
         << std::left << std::setw(w) << "" << std::right;
    for (const char *heading : {"real min", "median", "cpu min", "median"}) {
      out_ << ' ' << std::setw(9) << heading;
    }
    out_ << '\n' << std::fixed << std::setprecision(3);
    for (const auto &line : lines) {
      out_ << std::left << std::setw(w) << line.label << std::right;
      for (const double ratio : line.ratios) {
        out_ << ' ' << std::setw(8) << ratio << 'x';
      }
      out_ << '\n';
    }
    out_.flags(flags);
    out_.precision(precision);
    out_.flush();
  }

  benchmark::BenchmarkReporter *display_;
  std::ostream &out_;
  std::map<std::string, Row, std::less<>> rows_;
};

inline bool flagGiven(int argc, char **argv, std::string_view flag, const char *environment) {
  if (std::getenv(environment) != nullptr) {
    return true;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg(argv[i]);
    if (arg.substr(0, flag.size()) == flag &&
        (arg.size() == flag.size() || arg[flag.size()] == '=')) {
      return true;
    }
  }
  return false;
}

} // namespace detail

// `base` followed by `suffix`, such as a row name and its "/argument". (Spelt out because g++ 12
// warns falsely on `"literal" + std::string`.)
inline std::string named(std::string_view base, std::string_view suffix) {
  std::string name(base);
  name += suffix;
  return name;
}

// Asks for the ratio time(row) / time(reference) at the end of the run; both are full row names
// as the table prints them (name/argument).
inline void compare(std::string row, std::string reference) {
  detail::comparisons().push_back({std::move(row), std::move(reference)});
}

// The whole main of a benchmark program, once its rows are registered.
inline int run(int argc, char **argv, std::ostream &out = std::cout) {
  struct Default {
    std::string_view flag;
    const char *environment;
    const char *argument;
  };
  static constexpr Default defaults[] = {
      {"--benchmark_repetitions", "BENCHMARK_REPETITIONS", "--benchmark_repetitions=12"},
      {"--benchmark_min_time", "BENCHMARK_MIN_TIME", "--benchmark_min_time=0.1"},
      {"--benchmark_enable_random_interleaving", "BENCHMARK_ENABLE_RANDOM_INTERLEAVING",
       "--benchmark_enable_random_interleaving=true"},
      {"--benchmark_report_aggregates_only", "BENCHMARK_REPORT_AGGREGATES_ONLY",
       "--benchmark_report_aggregates_only=true"},
  };
  std::vector<char *> args(argv, argv + argc);
  for (const auto &d : defaults) {
    if (!detail::flagGiven(argc, argv, d.flag, d.environment)) {
      args.push_back(const_cast<char *>(d.argument));
    }
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
    return 1;
  }
  benchmark::BenchmarkReporter *display = benchmark::CreateDefaultDisplayReporter();
  display->SetOutputStream(&out);
  display->SetErrorStream(&out);
  detail::RatioReporter reporter(display, out);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

} // namespace vaxo::bench
