#include "Kits/MessagingMessage.h"

#include <map>

MessagingMessageKind MessagingMessage::kind() const {
  if (objectName == kText) return MessagingMessageKind::Text;
  if (objectName == kPicture) return MessagingMessageKind::Picture;
  if (objectName == kLocationShareStart) return MessagingMessageKind::LocationShareStart;
  if (objectName == kContactNotification) return MessagingMessageKind::ContactNotification;
  if (objectName == kDiscussionNotice) return MessagingMessageKind::DiscussionNotice;
  return MessagingMessageKind::Unknown;
}

MessagingMessage MessagingMessage::fromVariantMap(const QVariantMap& map, const QString& currentUserId) {
  MessagingMessage message;
  message.conversationType = map.value(QStringLiteral("conversationType")).toInt();
  message.targetId = map.value(QStringLiteral("targetId")).toString();
  message.senderUserId = map.value(QStringLiteral("senderUserId")).toString();
  message.messageId = map.value(QStringLiteral("messageId")).toLongLong();
  message.objectName = map.value(QStringLiteral("objectName")).toString();
  message.content = QJsonObject::fromVariantMap(map.value(QStringLiteral("content")).toMap());
  message.sentTime = map.value(QStringLiteral("sentTime")).toLongLong();
  message.messageDirection = !currentUserId.isEmpty() && message.senderUserId == currentUserId
                                 ? MessagingMessageDirection::Send
                                 : MessagingMessageDirection::Receive;
  return message;
}

QString MessagingMessage::summary() const {
  switch (kind()) {
    case MessagingMessageKind::Text: return text();
    case MessagingMessageKind::Picture: return QStringLiteral("[图片]");
    case MessagingMessageKind::LocationShareStart: return QStringLiteral("[位置共享]");
    case MessagingMessageKind::ContactNotification: return QStringLiteral("[好友请求]");
    case MessagingMessageKind::DiscussionNotice: return QStringLiteral("[讨论组通知]");
    case MessagingMessageKind::Unknown: break;
  }
  return QStringLiteral("[新消息]");
}

QVariantMap MessagingMessage::toVariantMap() const {
  // Made in the names' order, each value made in place: half of what inserting into a QVariantMap costs.
  std::map<QString, QVariant> map;
  map.emplace_hint(map.end(), QStringLiteral("content"), content.toVariantMap());
  map.emplace_hint(map.end(), QStringLiteral("conversationType"), conversationType);
  map.emplace_hint(map.end(), QStringLiteral("messageId"), messageId);
  map.emplace_hint(map.end(), QStringLiteral("objectName"), objectName);
  map.emplace_hint(map.end(), QStringLiteral("senderUserId"), senderUserId);
  map.emplace_hint(map.end(), QStringLiteral("sentTime"), sentTime);
  map.emplace_hint(map.end(), QStringLiteral("targetId"), targetId);
  return QVariantMap(std::move(map));
}
