/*
 * Builds V2 commands on four threads at once and checks that each opens to the JSON its own thread
 * asked for. Every thread switches a different relay, so text leaking from one thread to another
 * would show up as a wrong mask.
 */
#include <vaxo/creator/control_cmd_creator.hpp>

#include "support/command_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace vaxo {
namespace {

using C = ControlCmdCreator;
using V = ProtocolVersion;
constexpr auto kFirm = FactoryID::TAVORA_NEUTRAL;
constexpr const char *kSn = "GW-0001";

// The builders share nothing mutable, so commands built on several threads at once, with the
// per-thread envelope, all open to their own text.
TEST(ControlCmdCreatorThreads, BuildsOnManyThreadsAtOnce) {
  constexpr int kThreads = 4;
  constexpr int kCommands = 200;
  // The vector has its full size before any thread starts and each thread writes just its own
  // element, so no lock is needed.
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures] {
      for (int i = 0; i < kCommands; ++i) {
        const std::string framed =
            C::controlApplianceOnOff(kSn, DeviceTypeSet::MomSon, t, true, kFirm, V::V2);
        const std::string json = test::commandJson(framed, V::V2);
        // The digit is 1 << t in hexadecimal, which holds for t from 0 to 3; more threads would
        // need a longer table.
        const std::string mask = std::string(1, "1248"[t]);
        // The builder returns no sequence number, so it is read from the opened text itself.
        if (json != test::withSeq(R"({"sn":"GW-0001","seq":{seq},"factoryID":123456,"cmd":"set",)"
                                  R"("mom_son":{"rlyMask":")" +
                                      mask + R"(","rlyAction":")" + mask + R"("}})",
                                  test::seqOf(json))) {
          ++failures[static_cast<std::size_t>(t)];
        }
      }
    });
  }
  for (std::thread &thread : threads) {
    thread.join();
  }
  // Reading the counts is free of races only after every thread has been joined.
  EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
}

} // namespace
} // namespace vaxo
