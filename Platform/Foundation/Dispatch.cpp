#include "Dispatch.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

namespace Dispatch {

void globalAsync(std::function<void()> work) {
  auto& loop = RunLoop::main();
  loop.beginExternalWork();
  QThreadPool::globalInstance()->start([work = std::move(work), &loop] {
    work();
    // Anything the work posted to the main queue is queued before the loop stops waiting for it.
    loop.endExternalWork();
  });
}

bool isMainThread() {
  auto* app = QCoreApplication::instance();
  return !app || QThread::currentThread() == app->thread();
}

void syncMain(const std::function<void()>& task) {
  if (isMainThread()) {
    task();
    return;
  }
  QSemaphore done;
  RunLoop::main().post([&] {
    task();
    done.release();
  });
  done.acquire();
}

}  // namespace Dispatch

OperationQueue::OperationQueue(int maxConcurrentOperationCount) {
  pool_.setMaxThreadCount(std::max(1, maxConcurrentOperationCount));
}

OperationQueue::~OperationQueue() {
  pool_.clear();
  pool_.waitForDone();
}

void OperationQueue::addOperationWithBlock(std::function<void()> block) {
  // The guard ends the outstanding-work count whether the operation runs or is dropped unstarted.
  RunLoop::main().beginExternalWork();
  auto guard = std::shared_ptr<void>(nullptr, [](void*) { RunLoop::main().endExternalWork(); });
  pool_.start([block = std::move(block), guard]() mutable {
    block();
    guard.reset();
  });
}

void OperationQueue::setMaxConcurrentOperationCount(int count) { pool_.setMaxThreadCount(std::max(1, count)); }

int OperationQueue::maxConcurrentOperationCount() const { return pool_.maxThreadCount(); }

void OperationQueue::cancelAllOperations() { pool_.clear(); }

void OperationQueue::waitUntilAllOperationsAreFinished() { pool_.waitForDone(); }
