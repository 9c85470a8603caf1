#include "Kits/AnalyticsDeviceId.h"

#include "Foundation/Sandbox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUuid>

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

bool AnalyticsDeviceId::isWellFormed(const QString& id) {
  static const QRegularExpression pattern(QStringLiteral("^[0-9A-F]{40}$"));
  return pattern.match(id).hasMatch();
}

QString AnalyticsDeviceId::generate() {
  const QByteArray seed = QUuid::createUuid().toRfc4122() + QUuid::createUuid().toRfc4122();
  return QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex().toUpper());
}
