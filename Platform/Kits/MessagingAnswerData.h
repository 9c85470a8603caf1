#pragma once
// The data of an answer from the messaging hub. An answer read directly keeps the data's JSON text (sharing the
// frame's text, not copying it) and makes the object only when one is asked for: a send's answer is read for two
// numbers, and building an object for each was a good part of reading a burst of answers.

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QJsonValue>
#include <array>

class MessagingAnswerData {
public:
  // The whole numbers among the object's members, as the reader met them. A burst's answers are read for these on
  // the main thread, where reading the text a second time cost more than the rest of handing an answer over.
  struct Number {
    QByteArrayView name;  // in the frame's text
    qint64 value = 0;
  };
  static constexpr int kKeptNumbers = 4;
  struct Numbers {
    std::array<Number, kKeptNumbers> kept;
    int count = 0;
    bool complete = true;  // false: more than kKeptNumbers, read from the text when asked
  };

  MessagingAnswerData() = default;
  MessagingAnswerData(QJsonObject object) : object_(std::move(object)) {}
  // The object whose text is `size` bytes of `source` from `from`, as MessagingFrameReader took it, with the whole
  // numbers it met there.
  MessagingAnswerData(QByteArray source, qsizetype from, qsizetype size, const Numbers& numbers);

  const QJsonObject& object() const;
  QJsonValue value(QStringView name) const { return object().value(name); }
  // The member as a whole number of ids and times: what qint64(value(name).toDouble()) gives, from the text
  // without the object where it can.
  qint64 integer(QLatin1StringView name) const;

  friend bool operator==(const MessagingAnswerData& a, const MessagingAnswerData& b) {
    return a.object() == b.object();
  }

private:
  QByteArray source_;  // the frame's text, which the numbers' names point into
  qsizetype from_ = 0;
  qsizetype size_ = 0;
  Numbers numbers_;
  mutable QJsonObject object_;
  mutable bool made_ = true;
};
