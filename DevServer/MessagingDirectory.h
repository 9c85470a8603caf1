#pragma once
// The messaging hub's records, in memory: discussions, group membership, blacklists, per-user notification
// statuses and who has a private conversation with whom. Pure bookkeeping with the hub's rules (who may post,
// add, remove, rename); the hub calls it under its lock, so it is not thread-safe by itself.

#include "UserStoreBudget.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMultiHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <unordered_map>

class MessagingDirectory {
public:
  struct Discussion {
    QString id;
    QString name;
    QString creatorId;
    QStringList memberIds;  // in the order they came
    int inviteStatus = 0;   // 0 open, 1 closed
    QJsonObject toJson() const;
  };
  struct Group {
    QString id;
    QString name;
    QSet<QString> memberIds;
  };

  // Discussions. Each answers the changed record, or nothing when the rules refuse the change. A user keeps at
  // most kDiscussionsPerCreator it created, each kept until its last member quits and counted until then among
  // them and in its creator's budget, its name in the budget of whoever named it, and each member in the budget of
  // who added it until the member is removed or quits. A discussion has at most kMaxDiscussionMembers members, its
  // creator among them (what one request may name): a creation or an addition that would pass them, or the budget, is
  // refused whole. An addition costs what it adds.
  static constexpr int kDiscussionsPerCreator = 10;
  static constexpr int kMaxDiscussionMembers = 500;

  // Without a budget, what the directory keeps is the server's own, charged to nobody (the sample).
  explicit MessagingDirectory(std::shared_ptr<UserStoreBudget> budget);
  ~MessagingDirectory();
  MessagingDirectory(MessagingDirectory&&) = default;
  MessagingDirectory& operator=(MessagingDirectory&&) = default;

  std::optional<Discussion> createDiscussion(const QString& creatorId, const QString& name,
                                             const QStringList& memberIds);
  std::optional<Discussion> discussion(const QString& id) const;
  bool isDiscussionMember(const QString& id, const QString& userId) const;
  std::optional<Discussion> addMembers(const QString& actorId, const QString& id, const QStringList& memberIds);
  std::optional<Discussion> removeMember(const QString& actorId, const QString& id, const QString& memberId);
  std::optional<Discussion> quit(const QString& actorId, const QString& id);
  std::optional<Discussion> rename(const QString& actorId, const QString& id, const QString& name);
  std::optional<Discussion> setInviteStatus(const QString& actorId, const QString& id, int status);

  // Groups are the server's own record: a client cannot make itself a member (a join is only confirmed for one).
  void addGroup(const QString& id, const QString& name, const QStringList& memberIds);
  std::optional<Group> group(const QString& id) const;
  bool isGroupMember(const QString& groupId, const QString& userId) const;
  bool leave(const QString& groupId, const QString& userId);
  // Every named group has the user as a member.
  bool backsGroups(const QString& userId, const QStringList& groupIds) const;

  // Blacklists: `owner` refuses messages of `listed`; each listed user counts in the owner's budget (false when
  // it has no room).
  bool setListed(const QString& owner, const QString& listed, bool isListed);
  bool isListed(const QString& owner, const QString& listed) const;

  // Notification status of a conversation for a user: 1 notify (the default), 0 blocked. Only blocked ones are
  // kept, each naming a target of at most 64 characters and counted in the user's budget; false when refused.
  bool setNotificationStatus(const QString& userId, int type, const QString& targetId, int status);
  int notificationStatus(const QString& userId, int type, const QString& targetId) const;

  // Private conversations: the sender and the receiver of a private message have one, counted in the sender's
  // budget the first time (past it the conversation is not recorded; the message goes on).
  void recordConversation(const QString& senderId, const QString& receiverId);
  // The users who share a discussion, a group or a private conversation with the user.
  QSet<QString> peersOf(const QString& userId) const;

  // What the directory counted in users' budgets is given back (it is about to go).
  void releaseAll();
  // From now on the directory counts in `budget`.
  void chargeTo(std::shared_ptr<UserStoreBudget> budget);

private:
  using ChargedUsers = UserStoreBudget::ChargesBy<QString>;
  // A discussion as kept: the record handed out, and apart from it what it was charged: its record (to its
  // creator), its name (to whoever named it last) and each member (to who added it), by member, so that a member
  // is looked up at the cost of one.
  struct KeptDiscussion {
    Discussion record;
    UserStoreBudget::Charge recordCharge;
    UserStoreBudget::Charge nameCharge;
    ChargedUsers members;
  };
  KeptDiscussion* writable(const QString& id);
  // Adds the ids not yet members, in their order, counting them in `payer`'s budget; false, adding none, when they
  // would pass the bound or the budget.
  bool join(KeptDiscussion& discussion, const QStringList& memberIds, const QString& payer);
  void leaveDiscussion(KeptDiscussion& discussion, const QString& memberId);
  // The discussion nobody is left in goes, what it was charged given back, and counts no more among its
  // creator's; its last record.
  Discussion forget(const QString& id);
  // A charge to the user, free without a budget; nothing when its budget has no room.
  std::optional<UserStoreBudget::Charge> charge(const QString& userId, qint64 bytes);
  bool replace(UserStoreBudget::Charge& charge, const QString& payer, qint64 bytes);
  void giveBack(UserStoreBudget::Charge& charge);
  void giveBack(ChargedUsers& charges, const QString& userId);

  std::shared_ptr<UserStoreBudget> budget_;
  std::unordered_map<QString, KeptDiscussion> discussions_;
  // user -> the discussions it is a member of; one multi-hash, since a set for each member is a kilobyte or more
  QMultiHash<QString, QString> discussionsOf_;
  QHash<QString, Group> groups_;
  std::unordered_map<QString, ChargedUsers> blacklists_;
  std::unordered_map<QString, UserStoreBudget::Charge> notificationStatuses_;  // of the blocked conversations only
  // user -> the users it has a private conversation with: the charge on the side of the first sender
  std::unordered_map<QString, ChargedUsers> conversations_;
  QHash<QString, int> discussionsCreated_;  // creator -> its discussions still kept
  int nextDiscussion_ = 1;
};
