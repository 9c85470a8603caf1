#include "Kits/AnalyticsDeviceId.h"

#include "Foundation/Sandbox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QUuid>
#include <algorithm>

QString AnalyticsDeviceId::deviceId() {
  static QHash<QString, QString> unwritten;  // by file path: ids a full or read-only disk could not keep
  const QString path = filePath();
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) {
    const QString stored = QString::fromLatin1(file.readAll()).trimmed();
    if (isWellFormed(stored)) return stored;
  }
  if (unwritten.contains(path)) return unwritten.value(path);
  const QString id = generate();
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(id.toLatin1()) != id.size() || !out.commit())
    unwritten.insert(path, id);
  return id;
}

QString AnalyticsDeviceId::filePath() { return Sandbox::libraryDirectory() + QStringLiteral("/AnalyticsKit/deviceId"); }

// Forty upper-case hex digits, as generate() writes them. Checked by hand: a regular expression compiled at launch
// costs more than the check.
bool AnalyticsDeviceId::isWellFormed(const QString& id) {
  return id.size() == 40 && std::all_of(id.cbegin(), id.cend(), [](QChar c) {
           return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
         });
}

QString AnalyticsDeviceId::generate() {
  const QByteArray seed = QUuid::createUuid().toRfc4122() + QUuid::createUuid().toRfc4122();
  return QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex().toUpper());
}
