#include "ThumbnailPrefetcher.h"

#include "Foundation/RunLoop.h"

ThumbnailPrefetcher::ThumbnailPrefetcher() {
  pool_.setMaxThreadCount(1);
  // An idle worker is kept for the next scroll rather than made again.
  pool_.setExpiryTimeout(-1);
}

// The pool, the last member, goes first and waits for the load in hand only.
ThumbnailPrefetcher::~ThumbnailPrefetcher() { forgetQueue(); }

void ThumbnailPrefetcher::request(const QStringList& paths, const Load& load) {
  if (paths.isEmpty()) return;
  std::lock_guard lock(mutex_);
  for (auto path = paths.crbegin(); path != paths.crend(); ++path) queue_.push_front({*path, load});
  while (qsizetype(queue_.size()) > kQueueLimit) queue_.pop_back();
  if (working_) return;
  working_ = true;
  RunLoop::main().beginExternalWork();
  pool_.start([this] { work(); });
}

void ThumbnailPrefetcher::cancel() {
  forgetQueue();
  pool_.waitForDone();
}

void ThumbnailPrefetcher::forgetQueue() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

void ThumbnailPrefetcher::work() {
  for (;;) {
    Job job;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) {
        working_ = false;
        RunLoop::main().endExternalWork();  // after the last load has landed
        return;
      }
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    job.load(job.path);
  }
}
