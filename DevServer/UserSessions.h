#pragma once
// The session tokens of one service of the server, each naming its user. A user holds at most kPerUser at once
// (the program opens one a device and login): one more ends the user's oldest, so that logging in again and
// again keeps no more than that. Not thread-safe: the store that holds it guards it with its lock.

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

class UserSessions {
public:
  static constexpr int kPerUser = 8;

  void open(const QString& session, const QString& userId);
  std::optional<QString> userOf(const QString& session) const;
  void close(const QString& session);
  void clear();

private:
  QHash<QString, QString> users_;          // session -> user
  QHash<QString, QStringList> sessionsOf_;  // user -> sessions, the oldest first
};
