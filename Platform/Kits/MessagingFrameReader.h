#pragma once
// Reads the hub's common frames (answers, message events, and arrays of them) straight from their UTF-8 text,
// without building a JSON document first. It takes only what it is sure of: well-formed JSON whose objects have
// the members it knows, each once, with whole numbers written plainly, strings of valid UTF-8 and no escaped
// surrogate, names without escapes, each once in its object, and every field in the range MessagingFrame accepts.
// Anything else (another event, a fraction or an exponent, a bad element) it leaves, and the text is read through
// Qt's parser as before; so what it takes reads exactly as that parser reads it.

#include "Kits/MessagingFrame.h"
#include "Shared/MessagingJsonScanner.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

class MessagingFrameReader : private MessagingJsonScanner {
public:
  // The frames of the text, or nothing when this reader leaves it.
  static std::optional<std::vector<MessagingFrame>> read(const QByteArray& utf8);
  // The member `name` of an object's text that this reader took, as MessagingAnswerData::integer reads it.
  static qint64 integerMember(QByteArrayView object, QLatin1StringView name);

private:
  MessagingFrameReader(const QByteArray* source, QByteArrayView text) : MessagingJsonScanner(text), source_(source) {}

  bool frames(std::vector<MessagingFrame>& read);
  bool frame(MessagingFrame& read);
  bool message(MessagingMessage& read, QByteArray& contentJson);
  // The data of an answer and the content of a message: checked here, then kept as text or made by Qt's parser
  // from their own text, which costs less than an object built member by member.
  bool answerData(MessagingAnswerData& read);
  bool content(QJsonObject& read, QByteArray& json);

  const QByteArray* source_;  // the frame's text, shared by the data of its answers
  Recent target_;
  Recent sender_;
  Recent objectName_;
};
