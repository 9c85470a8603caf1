#include "Kits/MessagingFrameReader.h"

#include "Kits/MessagingUtf8.h"

#include <QJsonDocument>
#include <QVarLengthArray>
#include <algorithm>
#include <limits>

namespace {

constexpr int kMaxDepth = 64;
constexpr int kMaxDigits = 16;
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

bool mark(unsigned& seen, unsigned member) {
  if (seen & member) return false;
  seen |= member;
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length of the valid UTF-8 sequence at `at` led by a byte of 0x80 or more (no overlong form, no surrogate,
// nothing past U+10FFFF), or 0.
int utf8Length(const char* at, const char* end) {
  const auto lead = uchar(at[0]);
  int length = 0;
  uchar low = 0x80;
  uchar high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (end - at < length) return 0;
  for (int i = 1; i < length; ++i) {
    const auto next = uchar(at[i]);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

// The names of one object are all different: pairwise while they are few, sorted past that.
bool distinct(QVarLengthArray<QByteArrayView, 16>& names) {
  constexpr qsizetype kFew = 8;
  if (names.size() <= kFew) {
    for (qsizetype i = 1; i < names.size(); ++i) {
      for (qsizetype j = 0; j < i; ++j) {
        if (names[i] == names[j]) return false;
      }
    }
    return true;
  }
  std::sort(names.begin(), names.end());
  return std::adjacent_find(names.begin(), names.end()) == names.end();
}

}  // namespace

std::optional<std::vector<MessagingFrame>> MessagingFrameReader::read(const QByteArray& utf8) {
  if (utf8.size() > MessagingFrame::kMaxBytes) return std::nullopt;
  MessagingFrameReader reader(&utf8, utf8);
  std::vector<MessagingFrame> read;
  if (!reader.frames(read)) return std::nullopt;
  return read;
}

bool MessagingFrameReader::frames(std::vector<MessagingFrame>& read) {
  skipSpace();
  if (!consume('[')) {
    read.emplace_back();
    if (!frame(read.back())) return false;
  } else {
    // Room for the elements of the hub's frames (an answer takes more than 48 bytes, a message event more than
    // a hundred), so that the array seldom grows: each growth moves the frames read and, being large, makes
    // malloc sort its small free blocks; room for more is a large block freed by the main thread.
    read.reserve(std::min<std::size_t>(MessagingFrame::kMaxElements, std::size_t(end_ - at_) / 48 + 1));
    skipSpace();
    if (!consume(']')) {
      do {
        if (qsizetype(read.size()) == MessagingFrame::kMaxElements) return false;
        skipSpace();
        read.emplace_back();
        if (!frame(read.back())) return false;
        skipSpace();
      } while (consume(','));
      if (!consume(']')) return false;
    }
  }
  skipSpace();
  return at_ == end_;
}

template <class ReadMember>
bool MessagingFrameReader::knownMembers(ReadMember&& readMember) {
  if (!consume('{')) return false;
  skipSpace();
  if (consume('}')) return true;
  do {
    skipSpace();
    QByteArrayView key;
    if (!name(key)) return false;
    skipSpace();
    if (!consume(':')) return false;
    skipSpace();
    if (!readMember(key)) return false;
    skipSpace();
  } while (consume(','));
  return consume('}');
}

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
  if ((seen | kContent) != (kType | kTarget | kSender | kObjectName | kContent | kId | kSent)) return false;
  if (type < 1 || type > 8 || read.messageId < 0 || read.messageId > MessagingFrame::kMaxId || read.sentTime < 0 ||
      read.sentTime > MessagingFrame::kMaxId || read.targetId.isEmpty() || read.senderUserId.isEmpty())
    return false;
  read.conversationType = int(type);
  return true;
}

qint64 MessagingFrameReader::integerMember(QByteArrayView object, QLatin1StringView name) {
  MessagingFrameReader reader(nullptr, object);
  const QByteArrayView wanted(name.data(), name.size());
  qint64 found = 0;
  reader.knownMembers([&](QByteArrayView key) {
    const bool number = reader.at_ != reader.end_ && (*reader.at_ == '-' || (*reader.at_ >= '0' && *reader.at_ <= '9'));
    if (key == wanted && number) return reader.wholeNumber(found);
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
    if (numbers.count == MessagingAnswerData::kKeptNumbers) numbers.complete = false;
    else numbers.kept[numbers.count++] = {key, number};
    return true;
  });
  if (!members || !distinct(names)) return false;
  read = MessagingAnswerData(*source_, start - source_->constData(), at_ - start, numbers);
  return true;
}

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

bool MessagingFrameReader::skipValue(int depth) {
  if (at_ == end_) return false;
  switch (*at_) {
    case '{': return skipObject(depth);
    case '[': {
      if (depth >= kMaxDepth) return false;
      ++at_;
      skipSpace();
      if (consume(']')) return true;
      do {
        skipSpace();
        if (!skipValue(depth + 1)) return false;
        skipSpace();
      } while (consume(','));
      return consume(']');
    }
    case '"': {
      const char* start = nullptr;
      bool escaped = false;
      return scanString(start, escaped);
    }
    case 't': return literal("true");
    case 'f': return literal("false");
    case 'n': return literal("null");
    default: {
      qint64 number = 0;
      return wholeNumber(number);
    }
  }
}

bool MessagingFrameReader::skipObject(int depth) {
  if (depth >= kMaxDepth) return false;
  QVarLengthArray<QByteArrayView, 16> names;
  return knownMembers([&](QByteArrayView key) {
           names.append(key);
           return skipValue(depth + 1);
         }) &&
         distinct(names);
}

bool MessagingFrameReader::string(QString& read, Recent* recent) {
  const char* start = nullptr;
  bool escaped = false;
  if (!scanString(start, escaped)) return false;
  const char* const stop = at_ - 1;
  const QByteArrayView bytes(start, stop - start);
  if (recent && !recent->bytes.isNull() && bytes == recent->bytes) {
    read = recent->text;
    return true;
  }
  if (!escaped) {
    read = QString::fromUtf8(bytes);
  } else {
    read = unescaped(start, stop);
  }
  if (recent) *recent = {bytes, read};
  return true;
}

QString MessagingFrameReader::unescaped(const char* start, const char* stop) {
  QByteArray text;
  text.reserve(stop - start);
  for (const char* at = start; at != stop; ++at) {
    if (*at != '\\') {
      text += *at;
      continue;
    }
    switch (*++at) {
      case 'b': text += '\b'; break;
      case 'f': text += '\f'; break;
      case 'n': text += '\n'; break;
      case 'r': text += '\r'; break;
      case 't': text += '\t'; break;
      case 'u': {
        uint code = 0;
        for (int i = 1; i <= 4; ++i) code = code * 16 + uint(hexDigit(at[i]));
        appendUtf8Unit(text, char16_t(code));
        at += 4;
        break;
      }
      default: text += *at;  // '"', '\\' or '/'
    }
  }
  return QString::fromUtf8(text);
}

bool MessagingFrameReader::scanString(const char*& start, bool& escaped) {
  if (!consume('"')) return false;
  start = at_;
  while (at_ != end_ && *at_ != '"') {
    const auto byte = uchar(*at_);
    if (byte < 0x20) return false;
    if (byte == '\\') {
      escaped = true;
      if (end_ - at_ < 2) return false;
      const char kind = at_[1];
      if (kind == 'u') {
        if (end_ - at_ < 6) return false;
        uint code = 0;
        for (int i = 2; i < 6; ++i) {
          const int digit = hexDigit(at_[i]);
          if (digit < 0) return false;
          code = code * 16 + uint(digit);
        }
        if (code >= 0xD800 && code <= 0xDFFF) return false;  // surrogates are left to Qt's parser
        at_ += 6;
        continue;
      }
      if (!QByteArrayView("\"\\/bfnrt").contains(kind)) return false;
      at_ += 2;
      continue;
    }
    if (byte < 0x80) {
      ++at_;
      continue;
    }
    const int length = utf8Length(at_, end_);
    if (length == 0) return false;
    at_ += length;
  }
  if (at_ == end_) return false;
  ++at_;
  return true;
}

bool MessagingFrameReader::name(QByteArrayView& read) {
  if (!consume('"')) return false;
  const char* const start = at_;
  while (at_ != end_ && *at_ != '"') {
    const auto byte = uchar(*at_);
    if (byte < 0x20 || byte == '\\' || byte >= 0x80) return false;
    ++at_;
  }
  if (at_ == end_) return false;
  read = QByteArrayView(start, at_ - start);
  ++at_;
  return true;
}

bool MessagingFrameReader::wholeNumber(qint64& read) {
  const bool negative = consume('-');
  const char* const start = at_;
  qint64 number = 0;
  while (at_ != end_ && *at_ >= '0' && *at_ <= '9') {
    if (at_ - start == kMaxDigits) return false;
    number = number * 10 + (*at_ - '0');
    ++at_;
  }
  const qsizetype digits = at_ - start;
  if (digits == 0 || (digits > 1 && *start == '0') || (negative && number == 0) || number > MessagingFrame::kMaxId) return false;
  if (at_ != end_ && (*at_ == '.' || *at_ == 'e' || *at_ == 'E')) return false;  // left to Qt's parser
  read = negative ? -number : number;
  return true;
}

bool MessagingFrameReader::literal(const char* word) {
  const QByteArrayView expected(word);
  if (end_ - at_ < expected.size() || QByteArrayView(at_, expected.size()) != expected) return false;
  at_ += expected.size();
  return true;
}
