/*
 * Escapes text byte by byte over its UTF-8 form and decodes it again. Both encoders share one loop
 * and differ only in the predicate that says which ASCII bytes stay. Decoding gathers all bytes
 * before it checks them as UTF-8, because one character may be spread over several escapes.
 */
#include "URLCoding.h"

#include <QStringDecoder>

namespace URLCoding {

namespace {

bool isAlphanumeric(uchar c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool legalInURL(uchar c) { return isAlphanumeric(c) || QByteArrayView("-_.!~*'();/?:@&=+$,#").contains(char(c)); }

bool legalInSegment(uchar c) { return isAlphanumeric(c) || QByteArrayView("-_.!~*'():@&=+$,").contains(char(c)); }

QString escape(const QString& text, bool (*keep)(uchar)) {
  static const char hex[] = "0123456789ABCDEF";
  const QByteArray utf8 = text.toUtf8();
  QString out;
  out.reserve(utf8.size() * 3);
  for (char ch : utf8) {
    const uchar c = uchar(ch);
    // Bytes from 0x80 up belong to a multi-byte character and are escaped one at a time: "é"
    // becomes "%C3%A9".
    if (c < 0x80 && keep(c)) {
      out += QChar(c);
    } else {
      out += QChar(u'%');
      out += QChar(hex[c >> 4]);
      out += QChar(hex[c & 0xF]);
    }
  }
  return out;
}

int hexDigit(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return -1;
}

}  // namespace

QString stringByAddingPercentEscapes(const QString& text) { return escape(text, legalInURL); }

QString pathSegment(const QString& text) {
  // A segment of "." or ".." would climb the URL's own path.
  if (text == u"." || text == u"..") return QString(text).replace(u'.', QStringLiteral("%2E"));
  return escape(text, legalInSegment);
}

QString stringByRemovingPercentEncoding(const QString& text) {
  if (!text.contains(u'%')) return text;
  QByteArray bytes;
  bytes.reserve(text.size() * 3);
  const QByteArray utf8 = text.toUtf8();
  for (qsizetype i = 0; i < utf8.size(); ++i) {
    if (utf8[i] != '%') {
      bytes += utf8[i];
      continue;
    }
    // Both digits must be there: "%4" has size 2 and stops here, while "%41" has size 3 and gives
    // the byte 0x41.
    if (i + 2 >= utf8.size()) return QString();
    const int high = hexDigit(QChar(uchar(utf8[i + 1])));
    const int low = hexDigit(QChar(uchar(utf8[i + 2])));
    if (high < 0 || low < 0) return QString();
    bytes += char(high * 16 + low);
    i += 2;
  }
  // Stateless makes a sequence cut off at the end, such as "%C3" alone, an error instead of a
  // state held for a later call.
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString decoded = decoder.decode(bytes);
  if (decoder.hasError()) return QString();
  return decoded;
}

}  // namespace URLCoding
