#include "MessagingRelayedMessage.h"

#include <QJsonDocument>

QByteArray MessagingRelayedMessage::json() const {
  // Qt writes the texts (and escapes them); the numbers are added to its text, not inserted into the object.
  QByteArray written = QJsonDocument(QJsonObject{{QStringLiteral("targetId"), targetId},
                                                 {QStringLiteral("senderUserId"), senderUserId},
                                                 {QStringLiteral("objectName"), objectName},
                                                 {QStringLiteral("content"), content}})
                           .toJson(QJsonDocument::Compact);
  written.chop(1);  // its closing brace
  return written + ",\"type\":" + QByteArray::number(type) + ",\"messageId\":" + QByteArray::number(messageId) +
         ",\"sentTime\":" + QByteArray::number(sentTime) + '}';
}

QJsonObject MessagingRelayedMessage::toJson() const {
  return {{QStringLiteral("type"), type},
          {QStringLiteral("targetId"), targetId},
          {QStringLiteral("senderUserId"), senderUserId},
          {QStringLiteral("objectName"), objectName},
          {QStringLiteral("content"), content},
          {QStringLiteral("messageId"), messageId},
          {QStringLiteral("sentTime"), sentTime}};
}
