/*
 * Loads the portrait files into one table on first use and keeps it for the whole run, so files
 * added later are not seen until a restart.
 */
#include "SamplePortraits.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString SamplePortraits::folder() {
  // applicationDirPath needs an application object; without one the source tree's folder is used.
  if (QCoreApplication::instance()) {
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Resources/SamplePortraits"));
    if (QFileInfo(beside).isDir()) return beside;
  }
  return QStringLiteral(VORLA_RESOURCES_DIR "/SamplePortraits");
}

const QHash<qint64, QByteArray>& SamplePortraits::all() {
  static const QHash<qint64, QByteArray> portraits = [] {
    QHash<qint64, QByteArray> found;
    const QDir dir(folder());
    for (const QFileInfo& entry : dir.entryInfoList({QStringLiteral("*.png")}, QDir::Files)) {
      bool isId = false;
      // The file name is the key: 12.png belongs to user 12, and a name that is no number is
      // skipped.
      const qint64 userId = entry.completeBaseName().toLongLong(&isId);
      QFile file(entry.filePath());
      if (isId && file.open(QIODevice::ReadOnly)) found.insert(userId, file.readAll());
    }
    return found;
  }();
  return portraits;
}
