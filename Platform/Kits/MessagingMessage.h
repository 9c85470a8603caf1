#pragma once
// A message the instant-messaging kit received. Conversation types: 1 private, 2 discussion, 3 group,
// 4 chat room, 5 customer service, 6 system, 7 and 8 public service.

#include <QString>
#include <QVariantMap>

struct MessagingMessage {
  int conversationType = 1;
  QString targetId;
  QString senderUserId;
  qint64 messageId = 0;
  QString content;
  qint64 sentTime = 0;  // milliseconds since 1970

  QVariantMap toVariantMap() const {
    return {{"conversationType", conversationType},
            {"targetId", targetId},
            {"senderUserId", senderUserId},
            {"messageId", messageId},
            {"content", content},
            {"sentTime", sentTime}};
  }
};
