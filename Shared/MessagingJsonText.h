#pragma once
// JSON text of the messaging frames written directly, byte for byte as Qt's writer writes it: the kit's requests
// and stores and the hub's relayed messages pay it for every message. Header-only, so that the local content
// server, which links nothing of the kits, writes with the same code.

#include "Shared/MessagingUtf8.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringView>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <iterator>

struct MessagingJsonText {
  // `text` as a JSON string literal in UTF-8, escaped as Qt's writer escapes; a lone surrogate is written as
  // QString::toUtf8 writes it. Written from the UTF-16 units, without a UTF-8 copy first, through a pointer into
  // room for the longest form (an escape, six bytes a unit) that is then cut to size: appending byte by byte
  // checked the array's room at every byte.
  static void appendQuoted(QByteArray& written, QStringView text) {
    static constexpr char kHex[] = "0123456789abcdef";
    char* out = grow(written, text.size() * 6 + 2);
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

  // A whole number in decimal, without a block of its own as QByteArray::number makes.
  static void appendNumber(QByteArray& written, qint64 number) {
    char digits[24];
    const qsizetype length = std::to_chars(digits, std::end(digits), number).ptr - digits;
    std::copy_n(digits, length, grow(written, length));
  }

  // A member of an object written by hand: a comma unless it opens the object, the name (one of ours, plain
  // ASCII) and the value.
  static void appendMember(QByteArray& written, const char* name, QStringView text, bool first = false) {
    appendName(written, name, first);
    appendQuoted(written, text);
  }
  static void appendMember(QByteArray& written, const char* name, qint64 number, bool first = false) {
    appendName(written, name, first);
    appendNumber(written, number);
  }
  static void appendName(QByteArray& written, const char* name, bool first = false) {
    const auto length = qsizetype(std::strlen(name));
    char* out = grow(written, length + (first ? 3 : 4));
    if (!first) *out++ = ',';
    *out++ = '"';
    out = std::copy_n(name, length, out);
    *out++ = '"';
    *out = ':';
  }
  // Room for `by` more bytes at the end, to be written through the pointer returned: each QByteArray::append
  // of the members' small pieces cost more than the piece.
  static char* grow(QByteArray& written, qsizetype by) {
    const qsizetype start = written.size();
    if (written.capacity() < start + by) written.reserve(std::max(start + by, written.capacity() * 2));
    written.resize(start + by);
    return written.data() + start;
  }

  // The compact JSON of the object: an object of string members (a text's content) written directly, any other
  // through Qt's writer.
  static QByteArray compact(const QJsonObject& object) {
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
};
