#pragma once
// The sessions a service of the server opened with a login token (a community session, a contacts cookie), so
// that they end with it: when a login, a password reset or a change ends the token (AccountStore::onTokensEnded),
// the sessions opened with it are ended, except those of the device that made the login or change, which go on
// under the token it was handed.
// Safe from any thread.

#include "AccountStore.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <mutex>

class TokenBoundSessions {
public:
  void bind(const QString& session, const QString& loginToken);
  // A session that ended otherwise (a logout).
  void forget(const QString& session);
  // The sessions that end with the ending's tokens, forgotten here; the caller closes them.
  QStringList end(const AccountStore::TokenEnding& ending);

private:
  void unlist(const QString& session, const QString& loginToken);

  std::mutex mutex_;
  QHash<QString, QString> tokenOf_;  // session -> the login token it was opened with
  QHash<QString, QStringList> sessionsOf_;  // login token -> its sessions, the oldest first (as many as a user keeps)
};
