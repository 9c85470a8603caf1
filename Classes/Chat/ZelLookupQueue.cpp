#include "ZelLookupQueue.h"

#include "Foundation/DebugCheck.h"

#include <memory>

void ZelLookupQueue::lookUp(const QString& id, Answer answered) {
  VL_DCHECK_MAIN_THREAD();
  auto waiting = waiters_.find(id);
  if (waiting != waiters_.end()) {
    waiting->append(std::move(answered));
    return;
  }
  waiters_.insert(id, {std::move(answered)});
  order_.push_back(id);
  sendNext();
}

void ZelLookupQueue::sendNext() {
  while (inFlight_ < kMaxInFlight && !order_.empty()) {
    const QString id = order_.front();
    order_.pop_front();
    ++inFlight_;
    // A request answers once; a second answer of a careless one must not free a second place.
    auto answered = std::make_shared<bool>(false);
    send_(id, [this, id, answered, generation = generation_](const std::optional<QJsonValue>& reply) {
      if (*answered || generation != generation_) return;
      *answered = true;
      finish(id, reply);
    });
  }
}

void ZelLookupQueue::finish(const QString& id, const std::optional<QJsonValue>& reply) {
  --inFlight_;
  const QList<Answer> answers = waiters_.take(id);
  // The next request goes out before the answers run, so that a slow answer cannot hold the queue.
  sendNext();
  for (const Answer& answer : answers)
    if (answer) answer(reply);
}

void ZelLookupQueue::reset(TestResetKey) {
  order_.clear();
  waiters_.clear();
  inFlight_ = 0;
  ++generation_;
}
