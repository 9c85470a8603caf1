#pragma once
// The scanning under the direct readers of messaging frames: the kit's reader of the hub's frames and the hub's
// reader of requests. It checks JSON text in place, without building a document, and takes only what it is sure
// Qt's parser reads the same way: strings of valid UTF-8 without escaped surrogates, names without escapes and each
// once in their object, whole numbers written plainly up to 2^53 - 1, at most kMaxDepth levels. It answers false
// for anything else, and its readers then leave the text to Qt's parser. Header-only, so that the local content
// server, which links nothing of the kits, scans with the same code.

#include "Shared/MessagingUtf8.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVarLengthArray>
#include <algorithm>
#include <vector>

class MessagingJsonScanner {
public:
  static constexpr int kMaxDepth = 64;
  static constexpr int kMaxDigits = 16;
  static constexpr qint64 kMaxWhole = 9007199254740991;  // 2^53 - 1: whole numbers JSON carries exactly

  explicit MessagingJsonScanner(QByteArrayView text) : at_(text.data()), end_(at_ + text.size()) {}

  // An object whose members' names carry no escape; `readMember(name)` reads each value, false for a name it
  // does not know.
  template <class ReadMember>
  bool knownMembers(ReadMember&& readMember) {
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

  // The whole text as one element, or as an array of at most `most` elements, each read by `readElement` into an
  // element added to `read`. Room is kept for the elements the text can hold at `bytesPerElement` each, so that
  // the vector seldom grows. An empty array is taken only where `emptyArray` allows it.
  template <class Element, class ReadElement>
  bool elements(std::vector<Element>& read, qsizetype most, qsizetype bytesPerElement, bool emptyArray,
                ReadElement&& readElement) {
    skipSpace();
    if (!consume('[')) {
      read.emplace_back();
      if (!readElement(read.back())) return false;
    } else {
      read.reserve(std::size_t(std::min<qsizetype>(most, (end_ - at_) / bytesPerElement + 1)));
      skipSpace();
      if (consume(']')) {
        if (!emptyArray) return false;
      } else {
        do {
          if (qsizetype(read.size()) == most) return false;
          skipSpace();
          read.emplace_back();
          if (!readElement(read.back())) return false;
          skipSpace();
        } while (consume(','));
        if (!consume(']')) return false;
      }
    }
    skipSpace();
    return at_ == end_;
  }

  // Any JSON value, checked without building it; an object's names are distinct and carry no escape.
  bool skipValue(int depth) {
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

  bool skipObject(int depth) {
    if (depth >= kMaxDepth) return false;
    Names names;
    return knownMembers([&](QByteArrayView key) {
             names.append(key);
             return skipValue(depth + 1);
           }) &&
           distinct(names);
  }

  // Past a string's closing quote; `start` at its first byte, `escaped` when it holds an escape, each of which is
  // checked.
  bool scanString(const char*& start, bool& escaped) {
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

  // The text of a string's bytes that hold escapes, each already checked.
  static QString unescaped(const char* start, const char* stop) {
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

  // A string's text. `recent` is the last string read into the same field, by its raw bytes: the elements of one
  // frame mostly name the same sender, conversation and kind, and share the one text instead of each making its
  // own.
  struct Recent {
    QByteArrayView bytes;
    QString text;
  };
  bool string(QString& read, Recent* recent = nullptr) {
    const char* start = nullptr;
    bool escaped = false;
    if (!scanString(start, escaped)) return false;
    const char* const stop = at_ - 1;
    const QByteArrayView bytes(start, stop - start);
    if (recent && !recent->bytes.isNull() && bytes == recent->bytes) {
      read = recent->text;
      return true;
    }
    read = escaped ? unescaped(start, stop) : QString::fromUtf8(bytes);
    if (recent) *recent = {bytes, read};
    return true;
  }

  // A member's name as its raw bytes: names with escapes are left.
  bool name(QByteArrayView& read) {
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

  bool wholeNumber(qint64& read) {
    const bool negative = consume('-');
    const char* const start = at_;
    qint64 number = 0;
    while (at_ != end_ && *at_ >= '0' && *at_ <= '9') {
      if (at_ - start == kMaxDigits) return false;
      number = number * 10 + (*at_ - '0');
      ++at_;
    }
    const qsizetype digits = at_ - start;
    if (digits == 0 || (digits > 1 && *start == '0') || (negative && number == 0) || number > kMaxWhole) return false;
    if (at_ != end_ && (*at_ == '.' || *at_ == 'e' || *at_ == 'E')) return false;  // left to Qt's parser
    read = negative ? -number : number;
    return true;
  }

  bool literal(const char* word) {
    const QByteArrayView expected(word);
    if (end_ - at_ < expected.size() || QByteArrayView(at_, expected.size()) != expected) return false;
    at_ += expected.size();
    return true;
  }

  bool consume(char c) {
    if (at_ == end_ || *at_ != c) return false;
    ++at_;
    return true;
  }
  void skipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\t' || *at_ == '\n' || *at_ == '\r')) ++at_;
  }
  // Whether a number starts here.
  bool atNumber() const { return at_ != end_ && (*at_ == '-' || (*at_ >= '0' && *at_ <= '9')); }

  // The names of one object are all different: pairwise while they are few, sorted past that, so that a hostile
  // object stays linear.
  using Names = QVarLengthArray<QByteArrayView, 16>;
  static bool distinct(Names& names) {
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

  // The length in UTF-16 units, as QString counts it, of a string's bytes that `scanString` checked.
  static qsizetype utf16Length(const char* start, const char* stop, bool escaped) {
    if (escaped) return unescaped(start, stop).size();
    qsizetype units = 0;
    for (const char* at = start; at != stop; ++at) {
      const auto byte = uchar(*at);
      // Continuation bytes add nothing; a four-byte sequence is a surrogate pair.
      units += (byte & 0xC0) != 0x80;
      units += byte >= 0xF0;
    }
    return units;
  }

private:
  static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // The length of the valid UTF-8 sequence at `at` led by a byte of 0x80 or more (no overlong form, no surrogate,
  // nothing past U+10FFFF), or 0.
  static int utf8Length(const char* at, const char* end) {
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

protected:
  const char* at_;
  const char* end_;
};
