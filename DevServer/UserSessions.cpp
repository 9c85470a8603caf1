/*
 * Maps each session to its user and each user to its sessions, so that open() can end a user's
 * oldest one and close() can clear both sides.
 */
#include "UserSessions.h"

void UserSessions::open(const QString& session, const QString& userId) {
  users_.insert(session, userId);
  QStringList& sessions = sessionsOf_[userId];
  sessions.append(session);
  // With eight sessions open, a ninth brings the list to 9 and drops its first, which userOf()
  // then no longer finds.
  if (sessions.size() > kPerUser) users_.remove(sessions.takeFirst());
}

std::optional<QString> UserSessions::userOf(const QString& session) const {
  const auto found = users_.constFind(session);
  return found == users_.cend() ? std::nullopt : std::optional(*found);
}

void UserSessions::close(const QString& session) {
  const std::optional<QString> user = userOf(session);
  if (!user) return;
  users_.remove(session);
  const auto sessions = sessionsOf_.find(*user);
  if (sessions == sessionsOf_.end()) return;
  sessions->removeOne(session);
  if (sessions->isEmpty()) sessionsOf_.erase(sessions);
}

void UserSessions::clear() {
  users_.clear();
  sessionsOf_.clear();
}
