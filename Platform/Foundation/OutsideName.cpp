#include "OutsideName.h"

#include <QUrl>

QString OutsideName::segment(const QString& text) {
  if (text.isEmpty()) return QString();
  // "_" starts every escape, so it is escaped itself: "a_2F" and "a/" keep names of their own.
  QByteArray escaped = QUrl::toPercentEncoding(text, QByteArray(), QByteArrayLiteral("_"));
  // A leading dot would hide the file, or with a second one name the folder above.
  if (escaped.startsWith('.')) escaped.replace(0, 1, "%2E");
  return QString::fromLatin1(escaped.replace('%', '_'));
}
