/*
 * Keeps two indexes under one mutex: each session's token, and each token's sessions in the order
 * they were bound. bind() fills both, forget() drops one session from them, and end() walks the
 * first index to move or drop the sessions a token ending touches.
 */
#include "TokenBoundSessions.h"

#include "UserSessions.h"

void TokenBoundSessions::bind(const QString& session, const QString& loginToken) {
  std::lock_guard lock(mutex_);
  tokenOf_.insert(session, loginToken);
  // The service keeps no more of a user's sessions: what it ended needs no ending here.
  QStringList& sessions = sessionsOf_[loginToken];
  sessions.append(session);
  if (sessions.size() > UserSessions::kPerUser) tokenOf_.remove(sessions.takeFirst());
}

void TokenBoundSessions::forget(const QString& session) {
  std::lock_guard lock(mutex_);
  const QString token = tokenOf_.take(session);
  unlist(session, token);
}

void TokenBoundSessions::unlist(const QString& session, const QString& loginToken) {
  const auto sessions = sessionsOf_.find(loginToken);
  if (sessions == sessionsOf_.end()) return;
  sessions->removeOne(session);
  if (sessions->isEmpty()) sessionsOf_.erase(sessions);
}

QStringList TokenBoundSessions::end(const AccountStore::TokenEnding& ending) {
  QStringList closed;
  std::lock_guard lock(mutex_);
  for (auto it = tokenOf_.begin(); it != tokenOf_.end();) {
    // The hand-over is tested first, so a token that is also listed as ended still keeps its
    // sessions.
    if (!ending.handedOverFrom.isEmpty() && it.value() == ending.handedOverFrom) {
      // Must run before the value changes, since it looks up the list by the old token.
      unlist(it.key(), it.value());
      it.value() = ending.handedOverTo;
      sessionsOf_[it.value()].append(it.key());
    } else if (ending.ended.contains(it.value())) {
      closed.append(it.key());
      // Comes before the erase, which would destroy the key and value passed here.
      unlist(it.key(), it.value());
      it = tokenOf_.erase(it);
      continue;
    }
    ++it;
  }
  return closed;
}
