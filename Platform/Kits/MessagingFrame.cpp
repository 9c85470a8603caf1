#include "Kits/MessagingFrame.h"

#include "Kits/MessagingFrameReader.h"
#include "Shared/MessagingJsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>

namespace {

std::optional<qint64> wholeNumber(const QJsonValue& value, double low, double high) {
  if (!value.isDouble()) return std::nullopt;
  const double number = value.toDouble();
  if (!std::isfinite(number) || number < low || number > high || std::floor(number) != number) return std::nullopt;
  return qint64(number);
}

}  // namespace

std::optional<MessagingMessage> MessagingFrame::readMessage(const QJsonObject& object) {
  const auto type = wholeNumber(object.value(u"type"), 1, 8);
  // Numbered from 1, as MessagingFrameReader reads it.
  const auto id = wholeNumber(object.value(u"messageId"), 1, kMaxId);
  const auto sent = wholeNumber(object.value(u"sentTime"), 0, kMaxId);
  const QJsonValue target = object.value(u"targetId");
  const QJsonValue sender = object.value(u"senderUserId");
  const QJsonValue objectName = object.value(u"objectName");
  const QJsonValue content = object.value(u"content");
  if (!type || !id || !sent || !target.isString() || !sender.isString() || !objectName.isString()) return std::nullopt;
  if (target.toString().isEmpty() || sender.toString().isEmpty()) return std::nullopt;
  if (!content.isObject() && !content.isUndefined()) return std::nullopt;
  MessagingMessage message;
  message.conversationType = int(*type);
  message.targetId = target.toString();
  message.senderUserId = sender.toString();
  message.messageId = *id;
  message.objectName = objectName.toString();
  message.content = content.toObject();
  message.sentTime = *sent;
  return message;
}

std::vector<MessagingFrame> MessagingFrame::readAll(const QByteArray& utf8) {
  if (auto frames = MessagingFrameReader::read(utf8)) return std::move(*frames);
  return readDocument(utf8);
}

std::vector<MessagingFrame> MessagingFrame::readDocument(const QByteArray& utf8) {
  std::vector<MessagingFrame> frames;
  if (utf8.size() > kMaxBytes) return frames;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
  if (error.error != QJsonParseError::NoError) return frames;
  if (document.isObject()) {
    if (auto frame = read(document.object())) frames.push_back(std::move(*frame));
    return frames;
  }
  const QJsonArray array = document.array();
  if (array.size() > kMaxElements) return frames;
  frames.reserve(array.size());
  for (const QJsonValue& element : array) {
    if (!element.isObject()) continue;
    if (auto frame = read(element.toObject())) frames.push_back(std::move(*frame));
  }
  return frames;
}

std::optional<MessagingFrame> MessagingFrame::read(const QByteArray& utf8) {
  if (utf8.size() > kMaxBytes) return std::nullopt;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  return read(document.object());
}

std::optional<MessagingFrame> MessagingFrame::read(const QJsonObject& object) {
  MessagingFrame frame;
  if (object.contains(u"re")) {
    const auto answerTo = wholeNumber(object.value(u"re"), 0, kMaxId);
    const auto code = wholeNumber(object.value(u"code"), -2147483648.0, 2147483647.0);
    const QJsonValue data = object.value(u"data");
    if (!answerTo || !code || (!data.isObject() && !data.isUndefined())) return std::nullopt;
    frame.answerTo = *answerTo;
    frame.code = int(*code);
    frame.data = data.toObject();
    return frame;
  }
  const QString event = object.value(u"ev").toString();
  if (event == u"kicked") {
    frame.kind = Kind::Kicked;
    return frame;
  }
  if (event == u"push") {
    const QJsonValue id = object.value(u"pushId");
    const auto pushId = id.isUndefined() ? std::optional<qint64>(0) : wholeNumber(id, 1, kMaxId);
    if (!object.value(u"payload").isObject() || !pushId) return std::nullopt;
    frame.kind = Kind::Push;
    frame.payload = object.value(u"payload").toObject();
    frame.pushId = *pushId;
    return frame;
  }
  if (event == u"user") {
    if (!object.value(u"userId").isString()) return std::nullopt;
    frame.kind = Kind::User;
    frame.userId = object.value(u"userId").toString();
    return frame;
  }
  if (event != u"message") return std::nullopt;
  const auto message = readMessage(object.value(u"message").toObject());
  const auto left = wholeNumber(object.value(u"left"), 0, 2147483647.0);
  if (!message || !left) return std::nullopt;
  frame.kind = Kind::Message;
  frame.message = *message;
  frame.left = int(*left);
  return frame;
}

QByteArray MessagingFrame::quoted(QStringView text) {
  QByteArray written;
  MessagingJsonText::appendQuoted(written, text);
  return written;
}

QByteArray MessagingFrame::compact(const QJsonObject& object) { return MessagingJsonText::compact(object); }
