#include "Kits/MessagingFrame.h"

#include "Kits/MessagingFrameReader.h"
#include "Kits/MessagingUtf8.h"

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

// A lone surrogate is written as QString::toUtf8 writes it. Written from the UTF-16 units, without a UTF-8 copy
// first, through a pointer into room for the longest form (an escape, six bytes a unit) that is then cut to size:
// appending byte by byte checked the array's room at every byte.
void MessagingFrame::appendQuoted(QByteArray& written, QStringView text) {
  static constexpr char kHex[] = "0123456789abcdef";
  const qsizetype start = written.size();
  const qsizetype needed = start + text.size() * 6 + 2;
  if (written.capacity() < needed) written.reserve(std::max(needed, written.capacity() * 2));
  written.resize(needed);
  char* out = written.data() + start;
  *out++ = '"';
  for (qsizetype at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at].unicode();
    if (unit >= 0x80) {
      if (QChar::isSurrogate(unit)) {
        const bool pair = QChar::isHighSurrogate(unit) && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        const QByteArray utf8 = text.mid(at, pair ? 2 : 1).toUtf8();
        out = std::copy(utf8.begin(), utf8.end(), out);
        at += pair ? 1 : 0;
      } else {
        out = writeUtf8Unit(out, unit);
      }
    } else if (unit >= 0x20 && unit != '"' && unit != '\\') {
      *out++ = char(unit);
    } else {
      *out++ = '\\';
      switch (unit) {
        case '"': *out++ = '"'; break;
        case '\\': *out++ = '\\'; break;
        case '\b': *out++ = 'b'; break;
        case '\f': *out++ = 'f'; break;
        case '\n': *out++ = 'n'; break;
        case '\r': *out++ = 'r'; break;
        case '\t': *out++ = 't'; break;
        default:
          *out++ = 'u';
          *out++ = '0';
          *out++ = '0';
          *out++ = kHex[unit >> 4];
          *out++ = kHex[unit & 15];
      }
    }
  }
  *out++ = '"';
  written.resize(out - written.constData());
}

std::optional<MessagingMessage> MessagingFrame::readMessage(const QJsonObject& object) {
  const auto type = wholeNumber(object.value(u"type"), 1, 8);
  const auto id = wholeNumber(object.value(u"messageId"), 0, kMaxId);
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
    if (!object.value(u"payload").isObject()) return std::nullopt;
    frame.kind = Kind::Push;
    frame.payload = object.value(u"payload").toObject();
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
  appendQuoted(written, text);
  return written;
}

QByteArray MessagingFrame::compact(const QJsonObject& object) {
  QByteArray written;
  written += '{';
  for (auto member = object.begin(); member != object.end(); ++member) {
    const QJsonValue value = member.value();
    const QString key = member.key();
    const QString text = value.toString();
    // Qt writes a lone surrogate as an escape; such text, and any other kind of value, goes through its writer.
    if (!value.isString() || !key.isValidUtf16() || !text.isValidUtf16())
      return QJsonDocument(object).toJson(QJsonDocument::Compact);
    if (written.size() > 1) written += ',';
    appendQuoted(written, key);
    written += ':';
    appendQuoted(written, text);
  }
  written += '}';
  return written;
}
