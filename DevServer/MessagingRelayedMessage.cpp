#include "MessagingRelayedMessage.h"

#include "Kits/MessagingJsonText.h"

QByteArray MessagingRelayedMessage::json() const {
  // The message's own members are written around the content's JSON, in one block.
  const QByteArray written = MessagingJsonText::compact(content);
  QByteArray json;
  json.reserve(written.size() + 3 * (objectName.size() + senderUserId.size() + targetId.size()) + 160);
  json += "{\"content\":";
  json += written;
  json += ",\"objectName\":";
  MessagingJsonText::appendQuoted(json, objectName);
  json += ",\"senderUserId\":";
  MessagingJsonText::appendQuoted(json, senderUserId);
  json += ",\"targetId\":";
  MessagingJsonText::appendQuoted(json, targetId);
  json += ",\"type\":";
  MessagingJsonText::appendNumber(json, type);
  json += ",\"messageId\":";
  MessagingJsonText::appendNumber(json, messageId);
  json += ",\"sentTime\":";
  MessagingJsonText::appendNumber(json, sentTime);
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
