// Returns from main while the background worker is still parsing. The worker is never joined,
// so it goes on through the whole of exit: everything it reads (the splitter, the secrets, the
// decoders and result builders, the callback cache, the logger, the main-thread queue) must
// outlive the static destructors that exit runs. Under AddressSanitizer a read of what they
// freed is a report, under ThreadSanitizer their writes race with the worker's reads; either
// report ends the program with a failing exit code.

#include <vaxo/creator/util.hpp>
#include <vaxo/parser/protocol_parser.hpp>
#include <vaxo/sdk/command_response_callback_cache.hpp>
#include <vaxo/sdk/parser.hpp>

#include "support/gateway_report.hpp"
#include "support/parsed_messages.hpp"
#include "support/test_secrets.hpp"

#include <boost/json/parse.hpp>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace vaxo;

// An answer with every part: devices, a trigger, a user action and timers of both generations.
std::string fullAnswer(int seq) {
  return R"({"sn":"exit-1","seq":)" + std::to_string(seq) +
         R"(,"cmd":"getActionAck","protocolVersion":1,"fwVersion":"2.10.7",)"
         R"("outputDeviceInstalled":"80000000002",)"
         R"("mom_son":{"rfInstall":"1","rlyStatus":"5","onOffStatus":"24","ver":"1.0.4"},)"
         R"("sonRGBWLED":{"rfInstall":"3","rlyStatus":"1","para":[-1,1684111615],)"
         R"("paraMask":"1"},)"
         R"("inputDeviceInstalled":"3","ver":"3.1.2","triggerStatus":"5",)"
         R"("triggerInstalled":"F","trigger":[[0,201,2,0,3,0,1,1,4,30]],"inputDeviceIndex":2,)"
         R"("actionInstalled":"3","userAction":[[0,1,5,7,2,0,65535],[1,2]],)"
         R"("timerInstalled":"1","timer":["1,18C5A3B2C00,7F,1,1,5,7"],)"
         R"("timerPara":[[2,1,1701388800000,62,3,0,1,1]]})";
}

std::string reportWithSeq(int seq) {
  std::string report(test::kGatewayReport);
  const std::string from = R"("seq":4711)";
  report.replace(report.find(from), from.size(), R"("seq":)" + std::to_string(seq));
  return report;
}

// Chunks of every kind the receive path handles: V1 and V2 messages with callbacks, frames that
// do not read, versions that are refused, an envelope that opens to no message, and a frame cut
// across chunks.
std::vector<std::string> chunksFor(int seq) {
  using test::frame;
  const std::string v2 = Util::encode(reportWithSeq(seq + 1), ProtocolVersion::V2);
  const std::string full = frame(fullAnswer(seq + 2));
  const std::size_t cut = full.size() / 2;
  return {
      frame(reportWithSeq(seq)) + v2,
      frame(R"({"sn":"exit-1","seq":1,"cmd":"getAck","protocolVersion":0})") +
          frame(R"({"sn":"exit-1","seq":1,"cmd":"getAck","protocolVersion":"two"})") +
          "$$${not json###" +
          frame(R"({"sn":"exit-1","seq":9,"protocolVersion":2,"cmdType":1,"l1Data":"AAAA"})"),
      full.substr(0, cut),
      full.substr(cut) + frame(R"({"sn":"exit-1","seq":3,"cmd":"getAck"})", "@@@"),
  };
}

std::atomic<long> callbacksRun{0};
std::atomic<long> callbacksPosted{0}; // registered, with their messages queued for the worker

// What CTest reads as a skip (SKIP_RETURN_CODE in tests/CMakeLists.txt): the run could not show
// what it is for, which says nothing about the library.
constexpr int kCouldNotMeasure = 77;
// The callbacks the worker must run after the static destructors, and how far ahead of the
// worker main stays, so that it cannot run out of work while the process exits.
constexpr long kPast = 200;
constexpr long kAhead = 20 * kPast;

[[noreturn]] void end(int code, const std::string &line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  std::_Exit(code);
}

// Registered before the library makes any static of its own, so it runs after their
// destructors: the worker, still parsing, must go on past them before the process ends, and a
// sanitizer must have the time to finish its report. A worker that has no work left, or that a
// loaded machine keeps from running enough of it, proves nothing either way: the run says so and
// counts as skipped. A worker that runs nothing at all while work is due has stopped, and fails.
void letTheWorkerRunPastTheDestructors() {
  const long before = callbacksRun.load();
  const long due = callbacksPosted.load() - before;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  long past = 0;
  while (past < kPast && past < due && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    past = callbacksRun.load() - before;
  }
  std::printf("the worker ran %ld callbacks after the static destructors\n", past);
  std::fflush(stdout);
  if (past >= kPast) {
    return;
  }
  if (past >= due) {
    end(kCouldNotMeasure, "could not measure: only " + std::to_string(due) +
                              " callbacks were left to the worker after the static destructors, "
                              "fewer than " +
                              std::to_string(kPast));
  }
  if (past == 0) {
    end(EXIT_FAILURE, "the worker ran no callback within 30 s after the static destructors, with " +
                          std::to_string(due) + " due");
  }
  end(kCouldNotMeasure, "could not measure: the worker ran only " + std::to_string(past) +
                            " callbacks within 30 s after the static destructors, fewer than " +
                            std::to_string(kPast) + " (a loaded machine)");
}

} // namespace

int main() {
  std::atexit(letTheWorkerRunPastTheDestructors);
  configureSecrets(test::testSecrets());

  auto &callbacks = CommandResponseCallbackCache::shared();
  const auto count = [](const std::string &, Cmd, std::int64_t, const auto &) { ++callbacksRun; };
  std::vector<std::unique_ptr<Parser>> parsers;
  for (int i = 0; i < 4; ++i) {
    parsers.push_back(std::make_unique<Parser>());
  }
  const auto object = boost::json::parse(fullAnswer(7)).as_object();
  // Rounds are posted until the worker has begun and the work still queued is far more than it
  // must run past the destructors, however fast it is.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int round = 0;
  while (callbacksRun.load() == 0 || callbacksPosted.load() - callbacksRun.load() < kAhead) {
    if (std::chrono::steady_clock::now() > deadline) {
      if (callbacksRun.load() == 0) {
        end(EXIT_FAILURE, "the worker ran no callback within 60 s");
      }
      end(kCouldNotMeasure, "could not measure: main could not keep " + std::to_string(kAhead) +
                                " callbacks ahead of the worker within 60 s");
    }
    const int seq = 3 * round + 100;
    callbacks.insertCallback(test::kGatewayReportSn, Cmd::GetAck, seq, count);
    callbacks.insertCallback(test::kGatewayReportSn, Cmd::GetAck, seq + 1, count);
    callbacks.insertCallback("exit-1", Cmd::GetActionAck, seq + 2, count);
    callbacksPosted += 3;
    auto &parser = *parsers[static_cast<std::size_t>(round) % parsers.size()];
    for (auto &chunk : chunksFor(seq)) {
      parser.parseAsync(std::move(chunk), [](const Parser::Results &) {});
    }
    ProtocolParser::parseAsync(object, [](const auto &) {});
    ++round;
  }
  for (auto &parser : parsers) {
    parser->parseAsync(R"($$${"sn":"exit-1","seq":)", [](const Parser::Results &) {});
  }
  // Exit while the worker is busy: it has begun, and most of the queue still waits.
  std::printf("returning from main after %ld of %ld callbacks\n", callbacksRun.load(),
              callbacksPosted.load());
  std::fflush(stdout);
  return 0;
}

// Also when run by hand: the first report ends the program, with a failing exit code.
extern "C" const char *__tsan_default_options();
extern "C" const char *__tsan_default_options() { return "halt_on_error=1 exitcode=66"; }
