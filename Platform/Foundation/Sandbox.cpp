/*
 * Resolves the sandbox folders from a root that can change while the program runs. Each request
 * works out the root anew, from the path given to setRoot() or else from the settings, then
 * creates the folder before returning its path. Nothing is cached, so a new root applies from the
 * next call, while paths handed out earlier still point into the old one.
 */
#include "Foundation/Sandbox.h"

#include "Foundation/Settings.h"

#include <QDir>
#include <QMutex>
#include <QStandardPaths>

namespace {

QMutex& rootMutex() {
  static QMutex m;
  return m;
}

QString& explicitRoot() {
  static QString path;
  return path;
}

QString ensured(const QString& path) {
  // Makes missing parents too and succeeds when the folder exists; a failure is not reported, and
  // the path is returned regardless.
  QDir().mkpath(path);
  return path;
}

QString underRoot(const QString& relative) { return ensured(QDir(Sandbox::root()).filePath(relative)); }

}  // namespace

QString Sandbox::root() {
  QString path;
  {
    // The lock covers only the copy, so the settings lookup and the disk work below run without
    // holding it.
    QMutexLocker lock(&rootMutex());
    path = explicitRoot();
  }
  if (path.isEmpty()) {
    const QString fallback =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Vorla/Sandbox");
    path = Settings::stringValue(QStringLiteral("sandboxRoot"), fallback);
  }
  // A relative root is taken from the working directory: "a/../box" under /home becomes /home/box.
  return ensured(QDir::cleanPath(QDir(path).absolutePath()));
}

void Sandbox::setRoot(const QString& path) {
  QMutexLocker lock(&rootMutex());
  explicitRoot() = path;
}

QString Sandbox::documentsDirectory() { return underRoot(QStringLiteral("Documents")); }
QString Sandbox::libraryDirectory() { return underRoot(QStringLiteral("Library")); }
QString Sandbox::cachesDirectory() { return underRoot(QStringLiteral("Library/Caches")); }
QString Sandbox::preferencesDirectory() { return underRoot(QStringLiteral("Library/Preferences")); }
QString Sandbox::temporaryDirectory() { return underRoot(QStringLiteral("tmp")); }

QString Sandbox::directory(SearchPathDirectory directory) {
  switch (directory) {
    case SearchPathDirectory::Document: return documentsDirectory();
    case SearchPathDirectory::Library: return libraryDirectory();
    case SearchPathDirectory::Caches: return cachesDirectory();
    case SearchPathDirectory::Preferences: return preferencesDirectory();
  }
  // Reached only by a value outside the enum, such as a cast integer.
  return documentsDirectory();
}

QStringList NSSearchPathForDirectoriesInDomains(SearchPathDirectory directory) {
  return {Sandbox::directory(directory)};
}

QString NSHomeDirectory() { return Sandbox::root(); }

QString NSTemporaryDirectory() { return Sandbox::temporaryDirectory(); }
