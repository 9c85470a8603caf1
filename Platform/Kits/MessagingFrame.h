#pragma once
// One frame from the messaging hub, read from its JSON text: an answer to a request ("re", "code", "data") or an
// event ("ev": "message" with "message" and "left", "kicked", "push" with "payload"). The hub is outside input:
// a frame that is too large, not JSON, or whose fields have the wrong types reads as nothing.

#include "Kits/MessagingMessage.h"

#include <QByteArray>
#include <QJsonObject>
#include <optional>

struct MessagingFrame {
  static constexpr qsizetype kMaxBytes = 4 * 1024 * 1024;

  enum class Kind { Answer, Message, Kicked, Push };

  Kind kind = Kind::Answer;
  qint64 answerTo = 0;
  int code = 0;
  QJsonObject data;
  MessagingMessage message;  // sent by `message.senderUserId`; the direction is the reader's to set
  int left = 0;
  QJsonObject payload;

  static std::optional<MessagingFrame> read(const QByteArray& utf8);
  // A message object of the hub's format; nothing when a field is missing or of the wrong type.
  static std::optional<MessagingMessage> readMessage(const QJsonObject& object);
  // A JSON string literal of `text`, in UTF-8: the requests every message pays are written without an object.
  static QByteArray quoted(QStringView text);
};
