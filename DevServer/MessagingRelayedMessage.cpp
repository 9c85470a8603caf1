/*
 * Builds a relayed message's JSON in two forms. The event is text joined around the content's own
 * bytes, so the content is not parsed again for each recipient; toJson() makes an object with the
 * same members.
 */
#include "MessagingRelayedMessage.h"

#include "Shared/MessagingJsonText.h"

#include <QJsonDocument>

QByteArray MessagingRelayedMessage::event(qsizetype left) const {
  QByteArray json;
  // Only a size hint: a UTF-16 unit takes at most 3 bytes in UTF-8, and 200 covers names and
  // numbers. Longer text, such as escaped strings, just makes the array grow.
  json.reserve(content.size() + 3 * (objectName.size() + senderUserId.size() + targetId.size()) + 200);
  appendEventHead(json, left);
  json += "{\"content\":";
  // Goes in unchecked, so `content` must already be one complete JSON object.
  json += content;
  MessagingJsonText::appendMember(json, "objectName", objectName);
  MessagingJsonText::appendMember(json, "senderUserId", senderUserId);
  MessagingJsonText::appendMember(json, "targetId", targetId);
  MessagingJsonText::appendMember(json, "type", type);
  MessagingJsonText::appendMember(json, "messageId", messageId);
  MessagingJsonText::appendMember(json, "sentTime", sentTime);
  // The first brace closes the message, the second the event that appendEventHead() opened.
  json += "}}";
  return json;
}

void MessagingRelayedMessage::appendEventHead(QByteArray& event, qsizetype left) {
  event += "{\"ev\":\"message\"";
  MessagingJsonText::appendMember(event, "left", left);
  MessagingJsonText::appendName(event, "message");
}

QJsonObject MessagingRelayedMessage::toJson() const {
  // A content read directly is made an object only here, by the parser that would have read the request.
  const QJsonObject object = contentObject.isEmpty() ? QJsonDocument::fromJson(content).object() : contentObject;
  return {{QStringLiteral("type"), type},
          {QStringLiteral("targetId"), targetId},
          {QStringLiteral("senderUserId"), senderUserId},
          {QStringLiteral("objectName"), objectName},
          {QStringLiteral("content"), object},
          {QStringLiteral("messageId"), messageId},
          {QStringLiteral("sentTime"), sentTime}};
}
