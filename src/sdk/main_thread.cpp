/*
 * Forwards to the queue on which Parser::parseAsync posts its blocks; drain returns the queue's
 * count.
 */
#include <vaxo/sdk/main_thread.hpp>

#include "kit/executor.hpp"

#include <utility>

namespace vaxo {

void MainThread::installDispatcher(Dispatcher dispatcher) {
  detail::MainThreadQueue::installDispatcher(std::move(dispatcher));
}

std::size_t MainThread::drain() { return detail::MainThreadQueue::drain(); }

} // namespace vaxo
