/*
 * Keeps one waiting message per conversation and lets a single timer both mark the quiet interval
 * and present what gathered in it.
 */
#include "Kits/MessagingNotificationThrottle.h"

#include "Foundation/RunLoop.h"

#include <utility>

namespace {

QString conversationKey(const MessagingMessage& message) {
  return QString::number(message.conversationType) + u':' + message.targetId;
}

}  // namespace

void MessagingNotificationThrottle::add(const MessagingMessage& message) {
  const QString key = conversationKey(message);
  if (const auto found = waitingIndex_.constFind(key); found != waitingIndex_.cend()) {
    // The conversation keeps its place: A1, B1, A2 presents A2, then B1.
    waiting_[*found] = message;
  } else {
    waitingIndex_.insert(key, waiting_.size());
    waiting_.push_back(message);
  }
  if (!quietUntil_.isActive()) presentWaiting();
}

void MessagingNotificationThrottle::presentWaiting() {
  quietUntil_.reset();
  // Nothing came during the interval: no timer is set, so the next message is presented at once.
  if (waiting_.empty()) return;
  const auto newest = std::exchange(waiting_, {});
  waitingIndex_.clear();
  for (const MessagingMessage& message : newest) {
    const QString key = conversationKey(message);
    // An answer of 0 leaves the earlier identifier to be replaced next time.
    if (const qint64 identifier = present_(message, shown_.value(key)); identifier != 0) shown_.insert(key, identifier);
  }
  quietUntil_ = RunLoop::main().schedule(kInterval, TimerModes::Common, [this] { presentWaiting(); });
}

void MessagingNotificationThrottle::clear() {
  quietUntil_.reset();
  waiting_.clear();
  waitingIndex_.clear();
  shown_.clear();
}
