#include "kit/executor.hpp"

#include "kit/exception_line.hpp"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace vaxo::detail {
namespace {

void runCaught(const Task &task) noexcept {
  try {
    task();
  } catch (...) {
    try {
      printCurrentExceptionLine();
    } catch (...) {
      // Not even the line could be written (no memory): the task is lost all the same.
    }
  }
}

class Worker {
public:
  void post(Task task) {
    {
      const std::lock_guard lock(mutex_);
      if (!started_) {
        std::thread([this] { run(); }).detach();
        started_ = true;
      }
      tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
  }

private:
  [[noreturn]] void run() {
    for (;;) {
      Task task;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !tasks_.empty(); });
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      runCaught(task);
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Task> tasks_;
  bool started_ = false;
};

// Whether this thread is inside a call of the dispatcher, which holds dispatchMutex_: set around
// each call, so that what the dispatcher calls back (drain) returns instead of waiting for the
// lock its own thread holds.
thread_local bool insideDispatcher = false;

class DispatcherCall {
public:
  DispatcherCall() noexcept : outer_(std::exchange(insideDispatcher, true)) {}
  ~DispatcherCall() { insideDispatcher = outer_; }
  DispatcherCall(const DispatcherCall &) = delete;
  DispatcherCall &operator=(const DispatcherCall &) = delete;

private:
  bool outer_;
};

class MainQueue {
  using Dispatcher = MainThreadQueue::Dispatcher;

public:
  void post(Task task) {
    // The task itself is shared, so that the dispatcher is handed a copy that copies none of
    // the task's captures, and the task is still here when the dispatcher raises.
    Task caught = [held = std::make_shared<const Task>(std::move(task))] { runCaught(*held); };
    const std::lock_guard dispatching(dispatchMutex_);
    std::deque<Task> due;
    {
      const std::lock_guard lock(mutex_);
      waiting_.push_back(std::move(caught));
      if (!dispatcher_) {
        return;
      }
      // Tasks the dispatcher refused before go first.
      due.swap(waiting_);
    }
    handOver(due);
  }

  void install(Dispatcher dispatcher) {
    if (!dispatcher) {
      throw std::invalid_argument("MainThread.installDispatcher: empty dispatcher");
    }
    // Checked before waiting for dispatchMutex_, so that a task the dispatcher runs inline and
    // that installs again is refused instead of waiting for itself.
    throwIfInstalled();
    const std::lock_guard dispatching(dispatchMutex_);
    std::deque<Task> pending;
    {
      const std::lock_guard lock(mutex_);
      throwIfInstalledLocked();
      dispatcher_ = std::move(dispatcher);
      pending.swap(waiting_);
    }
    handOver(pending);
  }

  std::size_t drain() {
    std::deque<Task> batch;
    bool installed = false;
    {
      const std::lock_guard lock(mutex_);
      installed = static_cast<bool>(dispatcher_);
      if (!installed) {
        batch.swap(waiting_);
      }
    }
    if (installed) {
      return offerRefused();
    }
    for (const auto &task : batch) {
      task(); // caught already
    }
    return batch.size();
  }

private:
  void throwIfInstalled() {
    const std::lock_guard lock(mutex_);
    throwIfInstalledLocked();
  }

  void throwIfInstalledLocked() const {
    if (dispatcher_) {
      throw std::logic_error("MainThread.installDispatcher: a dispatcher is installed already");
    }
  }

  // What waits once a dispatcher is installed, it refused: they go to it again, in order. Under
  // dispatchMutex_, like every hand-over, so that none overtakes a task on its way and none goes
  // twice; and so that a hand-over failing on another thread has put its tasks back first.
  //
  // Called by the dispatcher itself, it would wait for the hand-over it is part of; that
  // hand-over holds every task the dispatcher refused, ahead of the one in hand, so there is
  // nothing to offer. Checked before taking dispatchMutex_, as install checks.
  std::size_t offerRefused() {
    if (insideDispatcher) {
      return 0;
    }
    const std::lock_guard dispatching(dispatchMutex_);
    std::deque<Task> due;
    {
      const std::lock_guard lock(mutex_);
      due.swap(waiting_);
    }
    const std::size_t offered = due.size();
    handOver(due);
    return offered;
  }

  // Hands the tasks to the dispatcher in order, under dispatchMutex_. When it raises, the task it
  // raised for and all behind it go back to the default queue, which only a post holding
  // dispatchMutex_ fills, so it is empty; the next post or drain hands them over again.
  void handOver(std::deque<Task> &due) {
    while (!due.empty()) {
      try {
        const DispatcherCall call;
        dispatcher_(due.front());
      } catch (...) {
        const std::lock_guard lock(mutex_);
        waiting_.swap(due);
        throw;
      }
      due.pop_front();
    }
  }

  std::mutex dispatchMutex_; // held while the dispatcher is called, so tasks keep their order
  std::mutex mutex_;         // guards dispatcher_ and waiting_
  Dispatcher dispatcher_;
  // Before a dispatcher is installed, the default queue; after, the tasks it refused.
  std::deque<Task> waiting_;
};

// Never destroyed: the worker thread outlives every static destructor.
Worker &worker() {
  static auto *const instance = new Worker();
  return *instance;
}

MainQueue &mainQueue() {
  static auto *const instance = new MainQueue();
  return *instance;
}

} // namespace

void BackgroundWorker::post(Task task) { worker().post(std::move(task)); }

void MainThreadQueue::post(Task task) { mainQueue().post(std::move(task)); }

void MainThreadQueue::installDispatcher(Dispatcher dispatcher) {
  mainQueue().install(std::move(dispatcher));
}

std::size_t MainThreadQueue::drain() { return mainQueue().drain(); }

} // namespace vaxo::detail
