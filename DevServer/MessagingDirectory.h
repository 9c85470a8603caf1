#pragma once
// The messaging hub's records, in memory: discussions, group membership, blacklists, per-user notification
// statuses and the messages held for users who are offline. Pure bookkeeping with the hub's rules (who may post,
// add, remove, rename); the hub calls it under its lock, so it is not thread-safe by itself.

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

  // Discussions. Each answers the changed record, or nothing when the rules refuse the change.
  Discussion createDiscussion(const QString& creatorId, const QString& name, const QStringList& memberIds);
  std::optional<Discussion> discussion(const QString& id) const;
  std::optional<Discussion> addMembers(const QString& actorId, const QString& id, const QStringList& memberIds);
  std::optional<Discussion> removeMember(const QString& actorId, const QString& id, const QString& memberId);
  std::optional<Discussion> quit(const QString& actorId, const QString& id);
  std::optional<Discussion> rename(const QString& actorId, const QString& id, const QString& name);
  std::optional<Discussion> setInviteStatus(const QString& actorId, const QString& id, int status);

  // Groups are the server's own record: only a group that exists can be joined.
  void addGroup(const QString& id, const QString& name, const QStringList& memberIds);
  std::optional<Group> group(const QString& id) const;
  bool isGroupMember(const QString& groupId, const QString& userId) const;
  bool join(const QString& groupId, const QString& userId);
  bool leave(const QString& groupId, const QString& userId);
  // Every named group has the user as a member.
  bool backsGroups(const QString& userId, const QStringList& groupIds) const;

  // Blacklists: `owner` refuses messages of `listed`.
  void setListed(const QString& owner, const QString& listed, bool isListed);
  bool isListed(const QString& owner, const QString& listed) const;

  // Notification status of a conversation for a user: 1 notify (the default), 0 blocked.
  void setNotificationStatus(const QString& userId, int type, const QString& targetId, int status);
  int notificationStatus(const QString& userId, int type, const QString& targetId) const;

  // Messages held for a user until the next connection, oldest first; at most kHeldLimit (the oldest go).
  static constexpr int kHeldLimit = 2000;
  void hold(const QString& userId, const QJsonObject& message);
  QList<QJsonObject> takeHeld(const QString& userId);
  qsizetype heldCount(const QString& userId) const { return held_.value(userId).size(); }

private:
  Discussion* writable(const QString& id);

  QHash<QString, Discussion> discussions_;
  QHash<QString, Group> groups_;
  QHash<QString, QSet<QString>> blacklists_;
  QHash<QString, int> notificationStatuses_;
  QHash<QString, QList<QJsonObject>> held_;
  int nextDiscussion_ = 1;
};
