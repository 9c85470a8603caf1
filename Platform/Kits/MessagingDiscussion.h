#pragma once
// A discussion (an ad-hoc group chat) as the messaging hub answers it: id, name, creator, members in order (the
// creator first) and whether members other than the creator may invite (0 open, 1 closed).

#include <QJsonObject>
#include <QString>
#include <QStringList>

struct MessagingDiscussion {
  QString discussionId;
  QString discussionName;
  QString creatorId;
  QStringList memberIdList;
  int inviteStatus = 0;

  static MessagingDiscussion fromJson(const QJsonObject& object);
};
