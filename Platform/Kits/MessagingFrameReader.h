#pragma once
// Reads the hub's common frames (answers, message events, and arrays of them) straight from their UTF-8 text,
// without building a JSON document first. It takes only what it is sure of: well-formed JSON whose objects have
// the members it knows, each once, with whole numbers written plainly, strings of valid UTF-8 and no escaped
// surrogate, and every field in the range MessagingFrame accepts. Anything else (another event, a fraction or an
// exponent, a bad element) it leaves, and the text is read through Qt's parser as before; so what it takes
// reads exactly as that parser reads it.

#include "Kits/MessagingFrame.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <optional>
#include <vector>

class MessagingFrameReader {
public:
  // The frames of the text, or nothing when this reader leaves it.
  static std::optional<std::vector<MessagingFrame>> read(const QByteArray& utf8);

private:
  explicit MessagingFrameReader(const QByteArray& utf8) : at_(utf8.constData()), end_(at_ + utf8.size()) {}

  bool frames(std::vector<MessagingFrame>& read);
  bool frame(MessagingFrame& read);
  bool message(MessagingMessage& read);
  // An object whose members' names carry no escape; `readMember(name)` reads each value, false for a name it
  // does not know.
  template <class ReadMember>
  bool knownMembers(ReadMember&& readMember);
  // Any JSON value, for the data of an answer and the content of a message.
  bool value(QJsonValue& read, int depth);
  bool object(QJsonObject& read, int depth);
  bool string(QString& read);
  // A member's name as its raw bytes: names with escapes are left.
  bool name(QByteArrayView& read);
  bool wholeNumber(qint64& read);
  bool literal(const char* word);
  bool consume(char c);
  void skipSpace();

  const char* at_;
  const char* end_;
};
