#pragma once
// Queues besides the main one: the global background queue whose results hop back to the main queue, a
// synchronous hop to the main queue from a background thread, and operation queues (serial by default).

#include "RunLoop.h"

#include <QThreadPool>
#include <functional>
#include <memory>

namespace Dispatch {

// Runs `work` on a background thread; the loop counts it as outstanding real work until it ends.
void globalAsync(std::function<void()> work);
// Runs `work` in the background, then `done` with its result on the main queue.
template <class Result>
void globalAsync(std::function<Result()> work, std::function<void(Result)> done) {
  globalAsync([work = std::move(work), done = std::move(done)]() mutable {
    auto result = std::make_shared<Result>(work());
    RunLoop::main().post([done = std::move(done), result] { done(std::move(*result)); });
  });
}
// From a background thread: runs `task` on the main thread and waits for it. On the main thread: runs it now.
void syncMain(const std::function<void()>& task);
bool isMainThread();

}  // namespace Dispatch

// The phone's operation queue: runs blocks on its own threads, at most maxConcurrentOperationCount at a time.
class OperationQueue {
public:
  explicit OperationQueue(int maxConcurrentOperationCount = 1);
  ~OperationQueue();
  OperationQueue(const OperationQueue&) = delete;
  OperationQueue& operator=(const OperationQueue&) = delete;

  void addOperationWithBlock(std::function<void()> block);
  void setMaxConcurrentOperationCount(int count);
  int maxConcurrentOperationCount() const;
  // Drops operations that have not started; running ones finish.
  void cancelAllOperations();
  void waitUntilAllOperationsAreFinished();

private:
  QThreadPool pool_;
};
