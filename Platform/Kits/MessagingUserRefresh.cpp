#include "Kits/MessagingUserRefresh.h"

#include "Foundation/DebugCheck.h"
#include "Foundation/RunLoop.h"
#include "Foundation/SystemLog.h"

#include <algorithm>

bool MessagingUserRefresh::Asking::timedOut() const {
  return !next.isActive() && RunLoop::main().now() - since >= kAnswerTimeout;
}

void MessagingUserRefresh::changed(const QString& userId) {
  VL_DCHECK_MAIN_THREAD();
  if (const auto out = asking_.find(userId); out != asking_.end() && !out->second.timedOut()) {
    // The answer on its way may be of before this change.
    out->second.again = true;
    return;
  }
  if (waiting_.contains(userId) || !shown_(userId)) return;
  if (waiting_.size() >= kMaxWaitingUsers) {
    if (!std::exchange(droppedLogged_, true))
      NSLog(QStringLiteral("Messaging: %1 changed users wait; later changes are dropped").arg(kMaxWaitingUsers));
    return;
  }
  waiting_.insert(userId);
  if (!turn_.isActive()) scheduleTurn();
}

void MessagingUserRefresh::clear() {
  waiting_.clear();
  asking_.clear();
  turn_.reset();
  droppedLogged_ = false;
}

void MessagingUserRefresh::scheduleTurn() {
  turn_ = RunLoop::main().schedule(0, TimerModes::Common, [weak = weakFactory_.weakPtr()] {
    if (weak) weak->takeTurn();
  });
}

void MessagingUserRefresh::takeTurn() {
  turn_.reset();
  for (int taken = 0; taken < kUsersPerTurn && !waiting_.isEmpty(); ++taken) {
    const auto first = waiting_.begin();
    const QString userId = *first;
    waiting_.erase(first);
    ask(userId);
  }
  if (waiting_.isEmpty()) droppedLogged_ = false;
  else scheduleTurn();
}

void MessagingUserRefresh::ask(const QString& userId) {
  // Users whose answers never came are kept only as long as they would count.
  if (qsizetype(asking_.size()) >= kMaxWaitingUsers)
    std::erase_if(asking_, [](const auto& entry) { return entry.second.timedOut(); });
  Asking& asking = asking_[userId];
  asking.since = RunLoop::main().now();
  asking.serial = ++nextSerial_;
  asking.again = false;
  asking.next.reset();
  ask_(userId, [weak = weakFactory_.weakPtr(), userId, serial = asking.serial] {
    if (weak) weak->answered(userId, serial);
  });
}

void MessagingUserRefresh::answered(const QString& userId, quint64 serial) {
  const auto out = asking_.find(userId);
  // An answer that came after its time, or of before a clear.
  if (out == asking_.end() || out->second.serial != serial || out->second.next.isActive()) return;
  // Kept until the interval has passed: a change that comes after a quick answer waits for it as well.
  const double wait = std::max(0.0, out->second.since + kAskInterval - RunLoop::main().now());
  if (wait <= 0 && !out->second.again) {
    asking_.erase(out);
    return;
  }
  out->second.next = RunLoop::main().schedule(wait, TimerModes::Common, [weak = weakFactory_.weakPtr(), userId] {
    if (weak) weak->rested(userId);
  });
}

void MessagingUserRefresh::rested(const QString& userId) {
  const auto out = asking_.find(userId);
  if (out == asking_.end()) return;
  if (out->second.again) ask(userId);
  else asking_.erase(out);
}
