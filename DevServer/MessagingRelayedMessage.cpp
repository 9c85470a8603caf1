#include "MessagingRelayedMessage.h"

#include <QJsonDocument>

QByteArray MessagingRelayedMessage::json() const {
  return "{\"type\":" + QByteArray::number(type) + ",\"targetId\":" + quoted(targetId) +
         ",\"senderUserId\":" + quoted(senderUserId) + ",\"objectName\":" + quoted(objectName) +
         ",\"content\":" + QJsonDocument(content).toJson(QJsonDocument::Compact) +
         ",\"messageId\":" + QByteArray::number(messageId) + ",\"sentTime\":" + QByteArray::number(sentTime) + '}';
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

QByteArray MessagingRelayedMessage::quoted(QStringView text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const QByteArray utf8 = text.toUtf8();
  QByteArray written;
  written.reserve(utf8.size() + 2);
  written += '"';
  for (const char byte : utf8) {
    const auto code = uchar(byte);
    if (code == '"' || code == '\\') {
      written += '\\';
      written += byte;
    } else if (code < 0x20) {
      written += "\\u00";
      written += kHex[code >> 4];
      written += kHex[code & 15];
    } else {
      written += byte;
    }
  }
  written += '"';
  return written;
}
