#pragma once
// The contacts server's records, in memory: sessions (cookie value -> user), friendship entries with their
// statuses, friend requests, group cards and names changed through the server. The demo account's friends are the
// account set's sample members (status 1 or "1"), with one waiting entry (status 0). Group membership is the
// messaging hub's, asked through `isMember`. Safe from any thread.

#include "UserSessions.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class AccountStore;

class ContactsStore {
public:
  using Membership = std::function<bool(const QString& groupId, const QString& userId)>;
  struct Request {
    QString fromUserId;
    QString toUserId;
    QString message;
  };

  ContactsStore(std::shared_ptr<AccountStore> accounts, Membership isMember);

  // A new session for the user; its cookie value.
  QString openSession(const QString& userId);
  std::optional<QString> userOfSession(const QString& cookieValue) const;
  // The cookie reads as no session from now on (its login token ended).
  void closeSession(const QString& cookieValue);

  // A user card {"id", "username", "portrait"} of a known user; nothing for an unknown one.
  std::optional<QJsonObject> userCard(const QString& userId, const QString& portraitBase) const;
  QList<QString> knownUserIds() const;
  // The user's entries: cards with "email" and "status".
  QJsonArray friendEntries(const QString& userId, const QString& portraitBase) const;
  // A request between two known users, at most one waiting per pair (a new one replaces its message), the message
  // cut to kMaxRequestMessage characters: the message kept, which is the one delivered; nothing when refused.
  static constexpr int kMaxRequestMessage = 200;
  std::optional<QString> requestFriend(const QString& fromUserId, const QString& toUserId, const QString& message);
  bool processRequest(const QString& userId, const QString& requesterId, bool accept);
  bool deleteFriend(const QString& userId, const QString& friendId);
  // A user's name is the account's nickname, of its length (AccountStore::kMaxNameLength); a new one claiming an
  // official role (ReservedNames) is refused. False when refused.
  bool rename(const QString& userId, const QString& name);
  QList<Request> requests() const;

  QJsonArray groupCards(const QString& onlyMemberId = {}) const;
  std::optional<QJsonObject> groupCard(const QString& groupId) const;
  // Group names are at most kMaxGroupNameLength characters, as a discussion's, and introductions
  // kMaxRequestMessage; the routes refuse longer ones.
  static constexpr int kMaxGroupNameLength = 40;
  // Only a group's creator renames it or changes its introduction.
  enum class GroupUpdate { Updated, UnknownGroup, NotCreator };
  GroupUpdate updateGroup(const QString& actorId, const QString& groupId, const QString& name,
                          const QString& introduce);
  // The new group's id; nothing once the user has created kGroupsPerCreator groups.
  static constexpr int kGroupsPerCreator = 20;
  std::optional<QString> createGroup(const QString& creatorId, const QString& name);

  // Back to the sample state.
  void reset();

private:
  struct Entry {
    QString friendId;
    QJsonValue status;
  };
  void seed();
  std::optional<QString> nameOf(const QString& userId) const;

  std::shared_ptr<AccountStore> accounts_;
  Membership isMember_;
  mutable std::mutex mutex_;
  UserSessions sessions_;
  QHash<QString, QList<Entry>> entries_;
  QHash<QString, QString> names_;
  QList<Request> requests_;
  QList<QJsonObject> groups_;
  int nextGroup_ = 100;
};
