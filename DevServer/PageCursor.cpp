/*
 * Turns a list of texts into one cursor string and back, or reads a cursor as a single number.
 */
#include "PageCursor.h"

#include <QByteArray>
#include <QUrl>

QString PageCursor::of(const QStringList& parts) {
  QStringList encoded;
  // A comma within a part becomes %2C, so the joining commas stay unambiguous: "a,b" and "c" give
  // "a%2Cb,c".
  for (const QString& part : parts) encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(part)));
  return encoded.join(u',');
}

std::optional<QStringList> PageCursor::parts(const QString& cursor, qsizetype count) {
  const QStringList encoded = cursor.split(u',');
  if (encoded.size() != count) return std::nullopt;
  QStringList parts;
  for (const QString& part : encoded) parts.append(QUrl::fromPercentEncoding(part.toLatin1()));
  return parts;
}

std::optional<qint64> PageCursor::number(const QString& cursor) {
  bool ok = false;
  const qint64 value = cursor.toLongLong(&ok);
  return ok ? std::optional(value) : std::nullopt;
}
