#pragma once

#include <cstddef>
#include <functional>

namespace vaxo {

// Where Parser::parseAsync and ProtocolParser::parseAsync deliver their blocks: the app's main
// thread. The library has no run loop of its own, so the app installs, once, a dispatcher: a
// function that posts a task to its main run loop and returns. Until it does, the tasks wait in
// a default queue, in posting order, and the app (or a test) runs them with drain() on its own
// thread.
//
// Every task runs inside a catch: an exception a block raises is written as one line on
// standard output and does not reach the run loop.
struct MainThread {
  MainThread() = delete;

  using Task = std::function<void()>;
  using Dispatcher = std::function<void(Task task)>;

  // Installs the dispatcher for the life of the process and hands it, in order, the tasks that
  // wait in the default queue (on the installing thread). From then on the dispatcher is called
  // on the library's background worker; its calls come one at a time, in the order the blocks
  // are due; it must not run the task itself, only post it. Raises std::invalid_argument for an
  // empty dispatcher and std::logic_error when one is installed already.
  //
  // A dispatcher that raises is taken not to have kept the task (it must not keep it then). No
  // task is lost and none overtakes another: the one it raised for and those behind it wait,
  // in order, and go to the dispatcher again before the next task that comes due, or when the
  // app calls drain(). Raised while this call hands over the waiting tasks, the exception leaves
  // it, with the dispatcher installed; raised later, on the background worker, it is written
  // there as the exception line.
  static void installDispatcher(Dispatcher dispatcher);

  // While no dispatcher is installed: runs the tasks waiting in the default queue when the call
  // begins, in order, on the calling thread, and returns how many ran. Call it from one thread
  // only, the one that stands for the main thread.
  //
  // Once a dispatcher is installed: hands the tasks it refused to it again, in order, on the
  // calling thread, and returns how many it was handed; so an app whose dispatcher raised gets
  // those tasks without waiting for another to come due. They go through the dispatcher rather
  // than running here, so that none overtakes a task it took before. Calls into the dispatcher
  // stay one at a time: this call waits while another thread is handing tasks to it, so a
  // dispatcher must not wait for the thread that calls drain(). What the dispatcher raises
  // leaves this call, the tasks it refused kept as before.
  //
  // Called from inside the dispatcher, on the thread the dispatcher is being called on, it
  // returns 0 at once and hands over nothing, rather than wait for the hand-over it is part of:
  // that hand-over gives the dispatcher every task it refused, ahead of the task in hand. So a
  // dispatcher may call drain() before it posts.
  static std::size_t drain();
};

} // namespace vaxo
