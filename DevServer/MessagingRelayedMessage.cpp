#include "MessagingRelayedMessage.h"

#include <QJsonDocument>

namespace {

// A JSON string literal of `text` in UTF-8: what JSON must escape is escaped, the rest is kept.
void appendQuoted(QByteArray& written, QStringView text) {
  static constexpr char kHex[] = "0123456789abcdef";
  written += '"';
  for (const char byte : text.toUtf8()) {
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
}

}  // namespace

QByteArray MessagingRelayedMessage::json() const {
  // Only the content goes through Qt's writer; the message's own members are written around it.
  QByteArray written = "{\"content\":" + QJsonDocument(content).toJson(QJsonDocument::Compact) + ",\"objectName\":";
  appendQuoted(written, objectName);
  written += ",\"senderUserId\":";
  appendQuoted(written, senderUserId);
  written += ",\"targetId\":";
  appendQuoted(written, targetId);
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
