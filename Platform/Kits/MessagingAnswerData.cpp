#include "Kits/MessagingAnswerData.h"

#include "Kits/MessagingFrameReader.h"

#include <QJsonDocument>

MessagingAnswerData::MessagingAnswerData(QByteArray source, qsizetype from, qsizetype size, const Numbers& numbers)
    : source_(std::move(source)), from_(from), size_(size), numbers_(numbers), made_(false) {}

const QJsonObject& MessagingAnswerData::object() const {
  if (!made_) {
    object_ = QJsonDocument::fromJson(QByteArray::fromRawData(source_.constData() + from_, size_)).object();
    made_ = true;
  }
  return object_;
}

qint64 MessagingAnswerData::integer(QLatin1StringView name) const {
  if (made_) return qint64(object_.value(name).toDouble());
  if (!numbers_.complete)
    return MessagingFrameReader::integerMember(QByteArrayView(source_.constData() + from_, size_), name);
  const QByteArrayView wanted(name.data(), name.size());
  for (int i = 0; i < numbers_.count; ++i) {
    if (numbers_.kept[i].name == wanted) return numbers_.kept[i].value;
  }
  return 0;  // missing, or not a number
}
