#include "TokenBoundSessions.h"

void TokenBoundSessions::bind(const QString& session, const QString& loginToken) {
  std::lock_guard lock(mutex_);
  tokenOf_.insert(session, loginToken);
}

void TokenBoundSessions::forget(const QString& session) {
  std::lock_guard lock(mutex_);
  tokenOf_.remove(session);
}

QStringList TokenBoundSessions::end(const AccountStore::TokenEnding& ending) {
  QStringList closed;
  std::lock_guard lock(mutex_);
  for (auto it = tokenOf_.begin(); it != tokenOf_.end();) {
    if (!ending.handedOverFrom.isEmpty() && it.value() == ending.handedOverFrom) {
      it.value() = ending.handedOverTo;
    } else if (ending.ended.contains(it.value())) {
      closed.append(it.key());
      it = tokenOf_.erase(it);
      continue;
    }
    ++it;
  }
  return closed;
}
