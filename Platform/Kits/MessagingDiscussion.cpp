#include "Kits/MessagingDiscussion.h"

#include "Foundation/OutsideText.h"

#include <QJsonArray>

MessagingDiscussion MessagingDiscussion::fromJson(const QJsonObject& object) {
  MessagingDiscussion discussion;
  discussion.discussionId = object.value(u"id").toString();
  discussion.discussionName = OutsideText::title(object.value(u"name").toString());
  discussion.creatorId = object.value(u"creatorId").toString();
  for (const QJsonValue& member : object.value(u"memberIds").toArray()) {
    if (member.isString()) discussion.memberIdList.append(member.toString());
  }
  discussion.inviteStatus = object.value(u"inviteStatus").toInt() == 1 ? 1 : 0;
  return discussion;
}
