#pragma once
// The messaging hub's records, in memory: discussions, group membership, blacklists, per-user notification
// statuses and the messages held for users who are offline. Pure bookkeeping with the hub's rules (who may post,
// add, remove, rename); the hub calls it under its lock, so it is not thread-safe by itself.

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <utility>

class MessagingDirectory {
public:
  struct Discussion {
    QString id;
    QString name;
    QString creatorId;
    QStringList memberIds;  // in the order they came
    int inviteStatus = 0;  // 0 open, 1 closed
    QSet<QString> members;  // the same ids, looked up at the cost of one
    bool hasMember(const QString& userId) const { return members.contains(userId); }
    QJsonObject toJson() const;
  };
  struct Group {
    QString id;
    QString name;
    QSet<QString> memberIds;
  };

  // Discussions. Each answers the changed record, or nothing when the rules refuse the change. A user creates at
  // most kDiscussionsPerCreator of them, and the hub keeps at most kDiscussionLimit in all: each is kept for the
  // server's life, so that it takes a thousand accounts to fill them. A discussion has at most
  // kMaxDiscussionMembers members, its creator among them (what one request may name): a creation or an addition
  // that would pass them is refused whole. An addition costs what it adds.
  static constexpr int kDiscussionsPerCreator = 10;
  static constexpr int kDiscussionLimit = 10000;
  static constexpr int kMaxDiscussionMembers = 500;
  std::optional<Discussion> createDiscussion(const QString& creatorId, const QString& name,
                                             const QStringList& memberIds);
  std::optional<Discussion> discussion(const QString& id) const;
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

  // Blacklists: `owner` refuses messages of `listed`.
  void setListed(const QString& owner, const QString& listed, bool isListed);
  bool isListed(const QString& owner, const QString& listed) const;

  // Notification status of a conversation for a user: 1 notify (the default), 0 blocked. Only blocked ones are
  // kept, at most kBlockedLimit of them, each naming a target of at most 64 characters; false when refused.
  static constexpr int kBlockedLimit = 20000;
  bool setNotificationStatus(const QString& userId, int type, const QString& targetId, int status);
  int notificationStatus(const QString& userId, int type, const QString& targetId) const;

  // Messages held for a user until the next connection, each as its compact JSON, oldest first, at `now` (seconds
  // on a clock that never goes back). A user's are at most kHeldLimit messages and kHeldBytesPerUser bytes (the
  // oldest go). What one sender has held for others is at most kHeldBytesPerSender, and everybody's at most
  // kHeldBytesTotal; past either, messages held longer than kHeldSeconds go first. Past everybody's, the sender
  // holding the most then gives way (its oldest go) to one that would hold less, so that every user keeps room for
  // its own however many others fill the rest. A message that still does not fit is not held (false).
  static constexpr int kHeldLimit = 2000;
  static constexpr qint64 kHeldBytesPerUser = 16 * 1024 * 1024;
  static constexpr qint64 kHeldBytesPerSender = 8 * 1024 * 1024;
  static constexpr qint64 kHeldBytesTotal = 256 * 1024 * 1024;
  static constexpr double kHeldSeconds = 7 * 24 * 3600;
  bool hold(const QString& userId, const QString& senderId, const QByteArray& message, double now);
  QList<QByteArray> takeHeld(const QString& userId);
  qsizetype heldCount(const QString& userId) const { return held_.value(userId).messages.size(); }
  qint64 heldBytes(const QString& userId) const { return held_.value(userId).bytes; }
  qint64 heldBytesFrom(const QString& senderId) const { return heldFrom_.value(senderId).bytes; }

private:
  struct HeldMessage {
    QByteArray message;
    QString senderId;
    double heldAt = 0;
    qint64 order = 0;  // of every message held, the oldest least
  };
  // What a sender has held for others: its bytes, and the recipient of each message by its order.
  struct HeldFrom {
    qint64 bytes = 0;
    std::map<qint64, QString> recipients;
  };
  struct Held {
    QList<HeldMessage> messages;
    qint64 bytes = 0;
  };
  Discussion* writable(const QString& id);
  // Adds the ids not yet members, in their order; false, adding none, when they would pass the bound.
  static bool join(Discussion& discussion, const QStringList& memberIds);
  bool fits(const QString& senderId, qint64 size) const;
  void dropOldestHeld(Held& held);
  void dropHeld(Held& held, qsizetype index);
  // Drops the oldest message the sender holds for anyone; false when it holds none.
  bool dropOldestFrom(const QString& senderId);
  // Past everybody's bound, the senders holding more than `senderId` would with `size` more give way.
  void makeRoomFor(const QString& senderId, qint64 size);
  // Drops every message held since before `now` − kHeldSeconds.
  void dropExpired(double now);

  QHash<QString, Discussion> discussions_;
  QHash<QString, Group> groups_;
  QHash<QString, QSet<QString>> blacklists_;
  QHash<QString, int> notificationStatuses_;
  QHash<QString, Held> held_;
  qint64 heldBytes_ = 0;
  QHash<QString, HeldFrom> heldFrom_;
  std::set<std::pair<qint64, QString>> sendersByBytes_;  // (bytes, sender) of every sender holding some
  qint64 nextHeldOrder_ = 0;
  QHash<QString, int> discussionsCreated_;
  int nextDiscussion_ = 1;
};
