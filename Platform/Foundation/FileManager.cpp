/*
 * Wraps Qt's file classes and reports failure through return values, with nothing thrown or logged
 * here. Both ways of removing go through removeItemAtPath, so a symbolic link is handled the same
 * everywhere: the link goes and its target stays. Reading and writing take whole files at once.
 */
#include "Foundation/FileManager.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool FileManager::fileExistsAtPath(const QString& path) { return fileExistsAtPath(path, nullptr); }

bool FileManager::fileExistsAtPath(const QString& path, bool* isDirectory) {
  const QFileInfo info(path);
  // exists() follows links and is false for a dangling one, so isSymLink() keeps such a link
  // visible.
  const bool exists = !path.isEmpty() && (info.exists() || info.isSymLink());
  if (isDirectory) *isDirectory = exists && info.isDir();
  return exists;
}

bool FileManager::removeItemAtPath(const QString& path) {
  const QFileInfo info(path);
  if (path.isEmpty() || (!info.exists() && !info.isSymLink())) return false;
  // removeRecursively on a link to a directory would empty the directory it points to; a link is
  // unlinked below like a file.
  if (info.isDir() && !info.isSymLink()) return QDir(path).removeRecursively();
  return QFile::remove(path);
}

qint64 FileManager::sizeOfItemAtPath(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return 0;
  if (!info.isDir()) return info.size();
  qint64 total = 0;
  QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    if (!it.fileInfo().isSymLink()) total += it.fileInfo().size();
  }
  return total;
}

bool FileManager::removeContentsOfDirectory(const QString& path) {
  QDir dir(path);
  if (path.isEmpty() || !dir.exists()) return false;
  bool ok = true;
  const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  // The call stands left of && so that one failure does not stop the remaining removals.
  for (const QFileInfo& entry : entries) ok = removeItemAtPath(entry.filePath()) && ok;
  return ok;
}

bool FileManager::createDirectory(const QString& path, bool withIntermediateDirectories) {
  if (path.isEmpty()) return false;
  if (QFileInfo(path).isDir()) return true;
  return withIntermediateDirectories ? QDir().mkpath(path) : QDir().mkdir(path);
}

bool FileManager::writeToFile(const QByteArray& data, const QString& path, bool atomically) {
  if (path.isEmpty()) return false;
  if (!atomically) {
    QFile file(path);
    // flush() brings out write errors that buffering would otherwise hide until the file closes.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size() && file.flush();
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(data) != data.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

std::optional<QByteArray> FileManager::contentsAtPath(const QString& path) {
  QFile file(path);
  // An empty file gives an empty array; nullopt means a directory or a file that cannot be opened.
  if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
  return file.readAll();
}
