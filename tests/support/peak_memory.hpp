#pragma once

// The peak resident size of some work, measured in a child process: the child forgets the peak
// of the test program it was forked from (/proc/self/clear_refs), runs the work, and reports how
// far its resident size rose above what it was when the work began. Linux only.
//
// Where the system keeps the child from forgetting that peak, the run says so rather than
// reporting the parent's peak as the work's; a child that does not finish in time is killed, so
// a hang fails its test with the reason instead of stalling the run.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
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
  // Why it did not: a timeout, a crash, no report; or, with `unmeasurable`, why the peak cannot
  // be measured here at all, for which the caller skips its test (GTEST_SKIP) with this text.
  std::string failure;
  bool unmeasurable = false;
  std::size_t peakGrowthBytes = 0;
  Result result{};    // what the work returned
  std::string output; // what the child wrote to standard output
};

inline constexpr std::chrono::seconds kChildTimeout{60};

// In the child: starts the peak resident size again from the resident size. Returns why it
// could not, or an empty text. A refused write is not enough to tell: some kernels start a
// child's peak afresh at the fork anyway, so what counts is whether the peak now stands near
// the resident size.
inline std::string resetPeak() {
  std::string refused;
  const int fd = open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
  if (fd < 0 || write(fd, "5", 1) != 1) {
    refused = std::string(" (writing 5 to /proc/self/clear_refs: ") + std::strerror(errno) + ")";
  }
  if (fd >= 0) {
    close(fd);
  }
  const std::size_t peak = statusBytes("VmHWM");
  const std::size_t resident = statusBytes("VmRSS");
  if (peak == 0 || resident == 0) {
    return "no VmHWM or VmRSS in /proc/self/status" + refused;
  }
  constexpr std::size_t kNear = std::size_t{1} << 20;
  if (peak > resident + kNear) {
    return "the peak resident size cannot be reset: " + std::to_string(peak >> 10) +
           " KiB after the reset against " + std::to_string(resident >> 10) + " KiB resident" +
           refused;
  }
  return {};
}

// Runs `work` (returning a value that can be copied as bytes) in a child process, which gets
// `timeout` to finish. With `extraAddressSpace`, the child may map only that much more than it
// has when it starts, so that a fault ends in bad_alloc instead of taking the machine's memory
// (not under a sanitizer, which maps far more address space than it uses).
template <class Work>
auto peakInChild(Work work, std::size_t extraAddressSpace = 0,
                 std::chrono::seconds timeout = kChildTimeout)
    -> ChildRun<std::invoke_result_t<Work &>> {
  using Result = std::invoke_result_t<Work &>;
  static_assert(std::is_trivially_copyable_v<Result>);
  struct Report {
    std::size_t peakGrowthBytes;
    Result result;
    char unmeasurable[256]; // why the peak could not be reset, or empty
  };
  ChildRun<Result> run;
  std::FILE *log = std::tmpfile();
  int pipeFds[2];
  if (log == nullptr || pipe(pipeFds) != 0) {
    run.failure = "no pipe or temporary file";
    if (log != nullptr) {
      std::fclose(log);
    }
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
    Report report{};
    const std::string unmeasurable = resetPeak(); // the peak starts again from here
    if (unmeasurable.empty()) {
      const std::size_t before = statusBytes("VmRSS");
      report.result = work();
      report.peakGrowthBytes = statusBytes("VmHWM") - before;
    } else {
      unmeasurable.copy(report.unmeasurable, sizeof report.unmeasurable - 1);
    }
    std::fflush(stdout);
    const bool written = write(pipeFds[1], &report, sizeof report) == sizeof report;
    _exit(written ? 0 : 1);
  }
  close(pipeFds[1]);
  if (pid < 0) {
    run.failure = std::string("fork: ") + std::strerror(errno);
    close(pipeFds[0]);
    std::fclose(log);
    return run;
  }

  // Every wait ends at the deadline, the child killed if it is still running then.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const auto msLeft = [&] {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::max<long long>(left.count(), 0));
  };
  Report report{};
  std::size_t got = 0;
  bool timedOut = false;
  while (got < sizeof report) {
    pollfd ready{pipeFds[0], POLLIN, 0};
    const int polled = poll(&ready, 1, msLeft());
    if (polled == 0) {
      timedOut = true;
      break;
    }
    if (polled < 0 && errno == EINTR) {
      continue;
    }
    const ssize_t n =
        polled < 0 ? -1
                   : read(pipeFds[0], reinterpret_cast<char *>(&report) + got, sizeof report - got);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      break; // the child ended without a whole report
    }
    got += static_cast<std::size_t>(n);
  }
  close(pipeFds[0]);
  int status = 0;
  pid_t waited = 0;
  while (!timedOut && (waited = waitpid(pid, &status, WNOHANG)) == 0) {
    if (msLeft() == 0) {
      timedOut = true;
      break;
    }
    usleep(1000);
  }
  if (timedOut) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    run.failure =
        "the child did not finish within " + std::to_string(timeout.count()) + " s and was killed";
  } else if (got < sizeof report) {
    if (waited == pid && WIFSIGNALED(status)) {
      run.failure = "the child was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
                    strsignal(WTERMSIG(status)) + ") before it reported";
    } else if (waited == pid && WIFEXITED(status)) {
      run.failure = "the child exited with code " + std::to_string(WEXITSTATUS(status)) +
                    " before it reported";
    } else {
      run.failure = "the child did not report";
    }
  } else if (report.unmeasurable[0] != '\0') {
    report.unmeasurable[sizeof report.unmeasurable - 1] = '\0';
    run.unmeasurable = true;
    run.failure = report.unmeasurable;
  } else {
    run.completed = true;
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
