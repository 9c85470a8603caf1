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
#include <optional>

class MessagingDirectory {
public:
  struct Discussion {
    QString id;
    QString name;
    QString creatorId;
    QStringList memberIds;
    int inviteStatus = 0;  // 0 open, 1 closed
    QJsonObject toJson() const;
  };
  struct Group {
    QString id;
    QString name;
    QSet<QString> memberIds;
  };

  // Discussions. Each answers the changed record, or nothing when the rules refuse the change. A user creates at
  // most kDiscussionsPerCreator of them, and the hub keeps at most kDiscussionLimit in all: each is kept for the
  // server's life.
  static constexpr int kDiscussionsPerCreator = 100;
  static constexpr int kDiscussionLimit = 10000;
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

  // Messages held for a user until the next connection, each as its compact JSON, oldest first. A user's are at
  // most kHeldLimit messages and kHeldBytesPerUser bytes (the oldest go); everybody's together at most
  // kHeldBytesTotal, past which a message is not held (false).
  static constexpr int kHeldLimit = 2000;
  static constexpr qint64 kHeldBytesPerUser = 16 * 1024 * 1024;
  static constexpr qint64 kHeldBytesTotal = 256 * 1024 * 1024;
  bool hold(const QString& userId, const QByteArray& message);
  QList<QByteArray> takeHeld(const QString& userId);
  qsizetype heldCount(const QString& userId) const { return held_.value(userId).messages.size(); }
  qint64 heldBytes(const QString& userId) const { return held_.value(userId).bytes; }

private:
  struct Held {
    QList<QByteArray> messages;
    qint64 bytes = 0;
  };
  Discussion* writable(const QString& id);
  void dropOldestHeld(Held& held);

  QHash<QString, Discussion> discussions_;
  QHash<QString, Group> groups_;
  QHash<QString, QSet<QString>> blacklists_;
  QHash<QString, int> notificationStatuses_;
  QHash<QString, Held> held_;
  qint64 heldBytes_ = 0;
  QHash<QString, int> discussionsCreated_;
  int nextDiscussion_ = 1;
};
