/*
 * Converts between bytes and base64 text, optionally broken into lines. Decoding skips characters
 * outside the alphabet, line breaks included, so wrapped text reads back, but it is strict about
 * padding and length.
 */
#include "Base64.h"

namespace Base64 {

QString encode(const QByteArray& data, LineLength lineLength) {
  const QByteArray plain = data.toBase64();
  if (lineLength == LineLength::None || plain.size() <= 64) return QString::fromLatin1(plain);
  QByteArray lined;
  lined.reserve(plain.size() + plain.size() / 64 * 2);
  for (qsizetype i = 0; i < plain.size(); i += 64) {
    // The break goes between lines only: 100 characters become 64, CRLF and 36, with none at the
    // end.
    if (i > 0) lined += "\r\n";
    lined += plain.mid(i, 64);
  }
  return QString::fromLatin1(lined);
}

std::optional<QByteArray> decode(const QString& text) {
  QByteArray clean;
  clean.reserve(text.size());
  qsizetype padding = 0;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    const bool alphabet =
        (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'+' || u == u'/';
    if (alphabet) {
      // Data after padding is not base64.
      if (padding > 0) return std::nullopt;
      clean += char(u);
    } else if (u == u'=') {
      ++padding;
    }
  }
  // The phone's decoder wants whole quads: unpadded text is refused.
  if (padding > 2 || (clean.size() + padding) % 4 != 0) return std::nullopt;
  // Padding was counted but not copied; Qt's decoder accepts its absence.
  auto result =
      QByteArray::fromBase64Encoding(clean, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!result) return std::nullopt;
  return *result;
}

}  // namespace Base64
