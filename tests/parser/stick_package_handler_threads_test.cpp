// One handler split from two threads at once: each split appends its chunk whole, so the frames
// of one thread come out whole and in order, however the calls interleave.
#include <vaxo/parser/stick_package_handler.hpp>

#include <boost/json/object.hpp>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace vaxo {
namespace {

TEST(StickPackageHandlerThreads, SplitsOfTwoThreadsDoNotMix) {
  constexpr int kFrames = 2000;
  StickPackageHandler handler;
  std::vector<boost::json::object> results[2];
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kFrames; ++i) {
        const std::string frame =
            "$$${\"t\":" + std::to_string(t) + ",\"i\":" + std::to_string(i) + "}###";
        for (auto &object : handler.split(frame)) {
          results[t].push_back(std::move(object));
        }
      }
    });
  }
  for (auto &thread : threads) {
    thread.join();
  }
  for (int t = 0; t < 2; ++t) {
    ASSERT_EQ(results[t].size(), static_cast<std::size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i) {
      EXPECT_EQ(results[t][i].at("t").as_int64(), t);
      EXPECT_EQ(results[t][i].at("i").as_int64(), i);
    }
  }
}

} // namespace
} // namespace vaxo
