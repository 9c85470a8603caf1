#include "MessagingRelayedMessage.h"

#include "Kits/MessagingJsonText.h"

QByteArray MessagingRelayedMessage::json() const {
  // The message's own members are written around the content's JSON, in one block.
  const QByteArray written = MessagingJsonText::compact(content);
  QByteArray json;
  json.reserve(written.size() + 3 * (objectName.size() + senderUserId.size() + targetId.size()) + 160);
  json += "{\"content\":";
  json += written;
  MessagingJsonText::appendMember(json, "objectName", objectName);
  MessagingJsonText::appendMember(json, "senderUserId", senderUserId);
  MessagingJsonText::appendMember(json, "targetId", targetId);
  MessagingJsonText::appendMember(json, "type", type);
  MessagingJsonText::appendMember(json, "messageId", messageId);
  MessagingJsonText::appendMember(json, "sentTime", sentTime);
  json += '}';
  return json;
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
