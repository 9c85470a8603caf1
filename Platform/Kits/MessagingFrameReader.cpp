/*
 * Turns the text of a hub frame into MessagingFrame values in one forward scan, and gives up on
 * the whole text at the first part it does not recognise. Control runs from read through frames
 * and frame to message, answerData and content; frame, message and answerData hand knownMembers a
 * callback that consumes the value of the member just named. A false from a callback travels back
 * up and becomes nullopt. Bit masks record which members were met, so order does not matter but
 * repeats and gaps do.
 */
#include "Kits/MessagingFrameReader.h"

#include <QJsonDocument>
#include <algorithm>
#include <limits>

namespace {

constexpr qint64 kMaxInt = std::numeric_limits<int>::max();
constexpr qint64 kMinInt = std::numeric_limits<int>::min();

// Members of a frame and of its message, one bit each: a member given twice is left to Qt's parser.
enum Member : unsigned {
  kRe = 1,
  kCode = 2,
  kData = 4,
  kEvent = 8,
  kLeft = 16,
  kMessage = 32,
};
enum MessageMember : unsigned {
  kType = 1,
  kTarget = 2,
  kSender = 4,
  kObjectName = 8,
  kContent = 16,
  kId = 32,
  kSent = 64,
};

// With seen at 3 (kRe and kCode), a second "code" finds bit 2 set already and returns false, which
// stops the scan.
bool mark(unsigned& seen, unsigned member) {
  if (seen & member) return false;
  seen |= member;
  return true;
}

static_assert(MessagingJsonScanner::kMaxWhole == MessagingFrame::kMaxId);

}  // namespace

std::optional<std::vector<MessagingFrame>> MessagingFrameReader::read(const QByteArray& utf8) {
  if (utf8.size() > MessagingFrame::kMaxBytes) return std::nullopt;
  MessagingFrameReader reader(&utf8, utf8);
  std::vector<MessagingFrame> read;
  if (!reader.frames(read)) return std::nullopt;
  return read;
}

bool MessagingFrameReader::frames(std::vector<MessagingFrame>& read) {
  // Room for the elements of the hub's frames (an answer takes more than 48 bytes, a message event more than a
  // hundred): each growth moves the frames read and, being large, makes malloc sort its small free blocks; room for
  // more is a large block freed by the main thread.
  return elements(read, MessagingFrame::kMaxElements, 48, true,
                  [this](MessagingFrame& element) { return frame(element); });
}

// The kind is decided only after the last member, because members may come in any order.
// {"re":7,"code":0} leaves seen at 3 and is an answer, as is 7 with "data"; a message event must
// reach exactly 8 + 16 + 32 = 56.
bool MessagingFrameReader::frame(MessagingFrame& read) {
  unsigned seen = 0;
  qint64 re = 0;
  qint64 code = 0;
  qint64 left = 0;
  const bool members = knownMembers([&](QByteArrayView key) {
    if (key == "re") return mark(seen, kRe) && wholeNumber(re);
    if (key == "code") return mark(seen, kCode) && wholeNumber(code);
    if (key == "data") return mark(seen, kData) && answerData(read.data);
    if (key == "ev") {
      QString event;
      return mark(seen, kEvent) && string(event) && event == u"message";
    }
    if (key == "left") return mark(seen, kLeft) && wholeNumber(left);
    if (key == "message") return mark(seen, kMessage) && message(read.message, read.contentJson);
    return false;
  });
  if (!members) return false;
  if (seen == (kRe | kCode) || seen == (kRe | kCode | kData)) {
    // The range check has to come before int(code) below, which could otherwise change the value.
    if (re < 0 || re > MessagingFrame::kMaxId || code < kMinInt || code > kMaxInt) return false;
    read.kind = MessagingFrame::Kind::Answer;
    read.answerTo = re;
    read.code = int(code);
    return true;
  }
  if (seen != (kEvent | kLeft | kMessage) || left < 0 || left > kMaxInt) return false;
  read.kind = MessagingFrame::Kind::Message;
  read.left = int(left);
  return true;
}

bool MessagingFrameReader::message(MessagingMessage& read, QByteArray& contentJson) {
  unsigned seen = 0;
  qint64 type = 0;
  const bool members = knownMembers([&](QByteArrayView key) {
    if (key == "type") return mark(seen, kType) && wholeNumber(type);
    if (key == "targetId") return mark(seen, kTarget) && string(read.targetId, &target_);
    if (key == "senderUserId") return mark(seen, kSender) && string(read.senderUserId, &sender_);
    if (key == "objectName") return mark(seen, kObjectName) && string(read.objectName, &objectName_);
    if (key == "content") return mark(seen, kContent) && content(read.content, contentJson);
    if (key == "messageId") return mark(seen, kId) && wholeNumber(read.messageId);
    if (key == "sentTime") return mark(seen, kSent) && wholeNumber(read.sentTime);
    return false;
  });
  if (!members) return false;
  // Adding kContent makes the content the one optional member: without it seen is 111, and 111 |
  // 16 gives the 127 required. Any other gap still fails.
  if ((seen | kContent) != (kType | kTarget | kSender | kObjectName | kContent | kId | kSent)) return false;
  // The hub numbers messages from 1: the store knows a delivered message again by its id, and 0 names none.
  if (type < 1 || type > 8 || read.messageId < 1 || read.messageId > MessagingFrame::kMaxId || read.sentTime < 0 ||
      read.sentTime > MessagingFrame::kMaxId || read.targetId.isEmpty() || read.senderUserId.isEmpty())
    return false;
  read.conversationType = int(type);
  return true;
}

// The source may be null here because only answerData reads it. The result stays 0 when the member
// is absent or its value is no number.
qint64 MessagingFrameReader::integerMember(QByteArrayView object, QLatin1StringView name) {
  MessagingFrameReader reader(nullptr, object);
  const QByteArrayView wanted(name.data(), name.size());
  qint64 found = 0;
  reader.knownMembers([&](QByteArrayView key) {
    if (key == wanted && reader.atNumber()) return reader.wholeNumber(found);
    return reader.skipValue(1);
  });
  return found;
}

bool MessagingFrameReader::answerData(MessagingAnswerData& read) {
  // Checked as skipObject checks it, keeping the whole numbers met on the way.
  const char* const start = at_;
  QVarLengthArray<QByteArrayView, 16> names;
  MessagingAnswerData::Numbers numbers;
  const bool members = knownMembers([&](QByteArrayView key) {
    names.append(key);
    if (at_ == end_ || (*at_ != '-' && (*at_ < '0' || *at_ > '9'))) return skipValue(2);
    qint64 number = 0;
    if (!wholeNumber(number)) return false;
    // Once the kept slots are full, a further number only clears `complete`, which tells that the
    // kept list is not the whole.
    if (numbers.count == MessagingAnswerData::kKeptNumbers) numbers.complete = false;
    else numbers.kept[numbers.count++] = {key, number};
    return true;
  });
  if (!members || !distinct(names)) return false;
  // The object is passed as an offset and a length within the source: in
  // {"re":7,"code":0,"data":{}} it starts at 24 and is 2 long. This needs the scanned text and
  // source_ to be the same buffer, as read sets them up.
  read = MessagingAnswerData(*source_, start - source_->constData(), at_ - start, numbers);
  return true;
}

// skipObject finds where the object ends, so Qt parses just that slice, borrowed without a copy.
// The JSON handed out is a copy of its own, since the frame's buffer may be gone by the time it is
// used.
bool MessagingFrameReader::content(QJsonObject& read, QByteArray& json) {
  const char* const start = at_;
  if (!skipObject(1)) return false;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(start, at_ - start), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return false;
  read = document.object();
  json = QByteArray(start, at_ - start);
  return true;
}
