#pragma once

// The two places the background parses run: one worker thread for the whole process, and the
// app's main thread, reached through the dispatcher the app installs (vaxo::MainThread).
//
// Both run tasks one at a time in posting order, and both run each task inside a catch: an
// exception that escapes a task is written as the exception line and goes no further, so nothing
// a task raises can end the process or stop the worker.

#include <cstddef>
#include <functional>

namespace vaxo::detail {

using Task = std::function<void()>;

struct BackgroundWorker {
  BackgroundWorker() = delete;

  // Queues the task for the worker thread, which the first call starts. The thread is never
  // joined and its queue never destroyed: a thread still running at exit must not find its
  // state gone. Raises std::system_error when the thread cannot be started (the task is then
  // not queued) and std::bad_alloc when memory runs out.
  static void post(Task task);
};

struct MainThreadQueue {
  MainThreadQueue() = delete;

  using Dispatcher = std::function<void(Task)>;

  // Hands the task to the installed dispatcher, or keeps it in the default queue until one is
  // installed or the queue is drained. Calls into the dispatcher are serialised, so tasks
  // reach it in posting order.
  //
  // A dispatcher that raises is taken not to have kept the task: that task and the ones behind
  // it stay in the default queue, in order, and go to the dispatcher again ahead of the next
  // task posted, or when the queue is drained. The exception leaves the call that was handing
  // them over: post, on the worker, where it is written as the exception line,
  // installDispatcher or drain.
  static void post(Task task);

  // Installs the dispatcher for good and hands it the tasks waiting in the default queue, in
  // order, before any task posted later. Raises std::invalid_argument for an empty dispatcher
  // and std::logic_error when one is installed already; what the dispatcher raises leaves the
  // call with the dispatcher installed and the refused tasks kept, as for post.
  static void installDispatcher(Dispatcher dispatcher);

  // While no dispatcher is installed: runs the tasks waiting in the default queue when the call
  // begins, in order, on the calling thread; tasks posted meanwhile wait for the next call.
  // Returns how many ran. Once one is installed: hands it the tasks it refused, in order, as a
  // post would, and returns how many. Called from inside the dispatcher, returns 0 at once: the
  // hand-over running it holds those tasks already, and waiting for it would never end.
  static std::size_t drain();
};

} // namespace vaxo::detail
