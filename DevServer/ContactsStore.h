#pragma once
// The contacts server's records, in memory: sessions (cookie value -> user), friendship entries with their
// statuses, friend requests, group cards and names changed through the server. The demo account's friends are the
// account set's sample members (status 1 or "1"), with one waiting entry (status 0). Group membership is the
// messaging hub's, asked through `isMember`. Safe from any thread.

#include "UserSessions.h"
#include "UserStoreBudget.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMultiHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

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
  ~ContactsStore();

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
  // A request between two known users, at most one waiting per pair (a repeat replaces its message), the message
  // cut to kMaxRequestMessage characters and counted in the requester's budget until the request is answered: its
  // text and kRequestBytes, what a request holds beside it (its record, its key and both users' links to each
  // other, about 540 bytes, measured by bench/ServerStoreCostBench.cpp). The notice the hub holds for the receiver
  // is charged there.
  static constexpr int kMaxRequestMessage = 200;
  static constexpr qint64 kRequestBytes = 768;
  struct Requested {
    enum class Outcome { New, Repeated, UnknownUser, OverBudget };
    Outcome outcome = Outcome::UnknownUser;
    QString message;  // the one kept, which is the one delivered
    bool kept() const { return outcome == Outcome::New || outcome == Outcome::Repeated; }
  };
  Requested requestFriend(const QString& fromUserId, const QString& toUserId, const QString& message);
  // An accepted request makes the two friends, counted in the budget of the user who accepted until either
  // deletes the other.
  enum class Answered { Done, NoRequest, OverBudget };
  Answered processRequest(const QString& userId, const QString& requesterId, bool accept);
  bool deleteFriend(const QString& userId, const QString& friendId);
  // The users `userId` is a friend of, or has a request waiting with (either way).
  QSet<QString> contactsOf(const QString& userId) const;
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
  enum class GroupUpdate { Updated, UnknownGroup, NotCreator, OverBudget };
  GroupUpdate updateGroup(const QString& actorId, const QString& groupId, const QString& name,
                          const QString& introduce);
  // The new group's id; nothing once the user has created kGroupsPerCreator groups, or past its budget, in which
  // a group's name and introduction count.
  static constexpr int kGroupsPerCreator = 20;
  std::optional<QString> createGroup(const QString& creatorId, const QString& name);

  // Back to the sample state.
  void reset();

private:
  struct Entry {
    QString friendId;
    QJsonValue status;
  };
  struct Group {
    QJsonObject card;
  };
  static constexpr int kFirstCreatedGroup = 100;
  void seed();
  std::optional<QString> nameOf(const QString& userId) const;
  static QString pairKey(const QString& fromUserId, const QString& toUserId);
  static qint64 requestCost(const QString& message);
  static qint64 groupCost(const QJsonObject& group);
  // Under the lock: the entries for `other` gone from the lister's list, their charge given back; false when
  // there were none.
  bool dropEntries(const QString& lister, const QString& other);
  // Under the lock: each side that does not list the other yet lists it as a friend, charged to `payer`; false,
  // listing nothing, when the payer's budget has no room.
  bool befriend(const QString& payer, const QString& one, const QString& other);
  bool lists(const QString& userId, const QString& friendId) const;
  // Under the lock: whether the two are contacts (either lists the other, or a request waits between them), kept
  // in contacts_ for both.
  void relink(const QString& one, const QString& other);
  // Under the lock: what every request, friendship and created group was charged, given back.
  void giveBackAll();

  std::shared_ptr<AccountStore> accounts_;
  Membership isMember_;
  mutable std::mutex mutex_;
  UserSessions sessions_;
  QHash<QString, QList<Entry>> entries_;
  QHash<QString, QString> names_;
  QHash<QString, Request> requests_;  // by pairKey
  // What each was charged, apart from the records, which are copied: a waiting request (to its requester), by its
  // key; a friend's entry (to the user who accepted), by the pairKey of the user listing and the friend listed; a
  // created group (to its creator), by its id. The sample's have none.
  std::unordered_map<QString, UserStoreBudget::Charge> requestCharges_;
  std::unordered_map<QString, UserStoreBudget::Charge> entryCharges_;
  std::unordered_map<QString, UserStoreBudget::Charge> groupCharges_;
  // user -> its contacts (contactsOf), both ways; one multi-hash, since a set for each user is a kilobyte or more
  QMultiHash<QString, QString> contacts_;
  QList<Group> groups_;
  int nextGroup_ = kFirstCreatedGroup;
};
