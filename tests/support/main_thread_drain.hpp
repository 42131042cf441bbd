#pragma once

// The test thread standing in for the app's main thread: it drains the default queue of the
// main thread until what it waits for has happened.

#include <vaxo/sdk/main_thread.hpp>

#include <chrono>
#include <thread>

namespace vaxo::test {

// Drains until `done()` holds; false when it still does not after 30 seconds.
template <class Done> bool drainUntil(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      return false;
    }
    if (MainThread::drain() == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return true;
}

} // namespace vaxo::test
