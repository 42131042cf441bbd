#pragma once

// The peak resident size of some work, measured in a child process: the child forgets the peak
// of the test program it was forked from (/proc/self/clear_refs), runs the work, and reports how
// far its resident size rose above what it was when the work began. Linux only.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <string>
#include <type_traits>

namespace vaxo::test {

// A field of /proc/self/status in bytes ("VmHWM:   1234 kB"), 0 when it is absent.
inline std::size_t statusBytes(const char *field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) {
      return std::stoull(line.substr(key.size())) * 1024;
    }
  }
  return 0;
}

template <class Result> struct ChildRun {
  bool completed = false; // the child ran the work to its end and reported
  std::size_t peakGrowthBytes = 0;
  Result result{};    // what the work returned
  std::string output; // what the child wrote to standard output
};

// Runs `work` (returning a value that can be copied as bytes) in a child process. With
// `extraAddressSpace`, the child may map only that much more than it has when it starts, so that
// a fault ends in bad_alloc instead of taking the machine's memory (not under a sanitizer, which
// maps far more address space than it uses).
template <class Work>
auto peakInChild(Work work, std::size_t extraAddressSpace = 0)
    -> ChildRun<std::invoke_result_t<Work &>> {
  using Result = std::invoke_result_t<Work &>;
  static_assert(std::is_trivially_copyable_v<Result>);
  struct Report {
    std::size_t peakGrowthBytes;
    Result result;
  };
  ChildRun<Result> run;
  std::FILE *log = std::tmpfile();
  int pipeFds[2];
  if (log == nullptr || pipe(pipeFds) != 0) {
    ADD_FAILURE() << "no pipe or temporary file";
    return run;
  }
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeFds[0]);
    dup2(fileno(log), STDOUT_FILENO);
    if (extraAddressSpace > 0) {
      const rlim_t limit = statusBytes("VmSize") + extraAddressSpace;
      const rlimit space{limit, limit};
      setrlimit(RLIMIT_AS, &space);
    }
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
    const std::size_t before = statusBytes("VmRSS");
    Report report{0, work()};
    report.peakGrowthBytes = statusBytes("VmHWM") - before;
    std::fflush(stdout);
    const bool written = write(pipeFds[1], &report, sizeof report) == sizeof report;
    _exit(written ? 0 : 1);
  }
  close(pipeFds[1]);
  Report report{};
  run.completed = pid > 0 && read(pipeFds[0], &report, sizeof report) == sizeof report;
  close(pipeFds[0]);
  if (pid > 0) {
    int status = 0;
    waitpid(pid, &status, 0);
  }
  if (run.completed) {
    run.peakGrowthBytes = report.peakGrowthBytes;
    run.result = report.result;
  }
  std::rewind(log);
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, log)) > 0;) {
    run.output.append(buffer, n);
  }
  std::fclose(log);
  return run;
}

} // namespace vaxo::test
