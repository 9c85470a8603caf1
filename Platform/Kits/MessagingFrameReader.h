#pragma once
// Reads the hub's common frames (answers, message events, and arrays of them) straight from their UTF-8 text,
// without building a JSON document first. It takes only what it is sure of: well-formed JSON whose objects have
// the members it knows, each once, with whole numbers written plainly, strings of valid UTF-8 and no escaped
// surrogate, names without escapes, each once in its object, and every field in the range MessagingFrame accepts.
// Anything else (another event, a fraction or an exponent, a bad element) it leaves, and the text is read through
// Qt's parser as before; so what it takes reads exactly as that parser reads it.

#include "Kits/MessagingFrame.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

class MessagingFrameReader {
public:
  // The frames of the text, or nothing when this reader leaves it.
  static std::optional<std::vector<MessagingFrame>> read(const QByteArray& utf8);
  // The member `name` of an object's text that this reader took, as MessagingAnswerData::integer reads it.
  static qint64 integerMember(QByteArrayView object, QLatin1StringView name);

private:
  MessagingFrameReader(const QByteArray* source, QByteArrayView text)
      : source_(source), at_(text.data()), end_(at_ + text.size()) {}

  bool frames(std::vector<MessagingFrame>& read);
  bool frame(MessagingFrame& read);
  bool message(MessagingMessage& read, QByteArray& contentJson);
  // An object whose members' names carry no escape; `readMember(name)` reads each value, false for a name it
  // does not know.
  template <class ReadMember>
  bool knownMembers(ReadMember&& readMember);
  // The data of an answer and the content of a message: checked here, then kept as text or made by Qt's parser
  // from their own text, which costs less than an object built member by member.
  bool answerData(MessagingAnswerData& read);
  bool content(QJsonObject& read, QByteArray& json);
  // Any JSON value, checked without building it; an object's names are distinct and carry no escape.
  bool skipValue(int depth);
  bool skipObject(int depth);
  // The last string read into a field of the messages, by its raw bytes: the messages of one frame mostly come
  // from the same sender in the same conversation, and share the one text instead of each making its own.
  struct Recent {
    QByteArrayView bytes;
    QString text;
  };
  bool string(QString& read, Recent* recent = nullptr);
  // The text of a string's bytes that hold escapes, each already checked.
  static QString unescaped(const char* start, const char* stop);
  // Past a string's closing quote; `escaped` when it holds an escape, each of which is checked.
  bool scanString(const char*& start, bool& escaped);
  // A member's name as its raw bytes: names with escapes are left.
  bool name(QByteArrayView& read);
  bool wholeNumber(qint64& read);
  bool literal(const char* word);
  // The two steps of every other one: kept here so that they are inlined.
  bool consume(char c) {
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }
  void skipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r')) ++at_;
  }

  const QByteArray* source_;  // the frame's text, shared by the data of its answers
  Recent target_;
  Recent sender_;
  Recent objectName_;
  const char* at_;
  const char* end_;
};
