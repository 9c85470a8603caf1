#pragma once
// One frame from the messaging hub, read from its JSON text: an answer to a request ("re", "code", "data") or an
// event ("ev": "message" with "message" and "left", "kicked", "push" with "pushId" and "payload", "user" with
// "userId"). A text frame holds one such
// object or an array of them. The hub is outside input: a text that is too large or not JSON, or an array of more
// than kMaxElements, reads as nothing; an object whose fields have the wrong types is left out of its array.

#include "Kits/MessagingAnswerData.h"
#include "Kits/MessagingMessage.h"

#include <QByteArray>
#include <QJsonObject>
#include <optional>
#include <vector>

struct MessagingFrame {
  static constexpr qsizetype kMaxBytes = 4 * 1024 * 1024;
  static constexpr qsizetype kMaxElements = 256;
  static constexpr qint64 kMaxId = 9007199254740991;  // 2^53 - 1: whole numbers JSON carries exactly

  enum class Kind { Answer, Message, Kicked, Push, User };

  Kind kind = Kind::Answer;
  qint64 answerTo = 0;
  int code = 0;
  MessagingAnswerData data;
  MessagingMessage message;  // sent by `message.senderUserId`; the direction is the reader's to set
  QByteArray contentJson;    // the message's content as the hub wrote it, when read directly: the store keeps it
  int left = 0;
  QJsonObject payload;
  qint64 pushId = 0;  // the hub's id of a push, to acknowledge once it is handled; 0 when it gave none
  QString userId;     // of a "user" event: whose name or portrait changed, as the hub wrote it

  // The frames of one text, in their order: the common frames read directly (MessagingFrameReader), any other
  // text through Qt's parser (readDocument), with the same outcome.
  static std::vector<MessagingFrame> readAll(const QByteArray& utf8);
  static std::vector<MessagingFrame> readDocument(const QByteArray& utf8);
  // A text of one object.
  static std::optional<MessagingFrame> read(const QByteArray& utf8);
  static std::optional<MessagingFrame> read(const QJsonObject& object);
  // A message object of the hub's format; nothing when a field is missing or of the wrong type.
  static std::optional<MessagingMessage> readMessage(const QJsonObject& object);
  // A JSON string literal of `text`, in UTF-8 and escaped as Qt's writer escapes: the requests every message pays
  // are written without an object.
  static QByteArray quoted(QStringView text);
  // The compact JSON of the object, byte for byte as Qt's writer makes it: an object of string members (a text's
  // content) written directly, any other through Qt's writer.
  static QByteArray compact(const QJsonObject& object);
};
