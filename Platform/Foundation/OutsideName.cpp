#include "OutsideName.h"

#include <QUrl>

QString OutsideName::segment(const QString& text) {
  if (text.isEmpty()) return QString();
  QByteArray escaped = QUrl::toPercentEncoding(text);
  // A leading dot would hide the file, or with a second one name the folder above.
  if (escaped.startsWith('.')) escaped.replace(0, 1, "%2E");
  return QString::fromLatin1(escaped.replace('%', '_'));
}
