/*
 * Stores each entry as one file in a single directory and finds it again by hashing the key. No
 * entry is held in memory, so get, save and remove agree only through pathForKey.
 */
#include "ByteCache.h"

#include "Foundation/Sandbox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

ByteCache::ByteCache(const QString& directory) : directory_(directory) {}

std::shared_ptr<ByteCache> ByteCache::inCaches(const QString& name) {
  return std::make_shared<ByteCache>(Sandbox::cachesDirectory() + '/' + name);
}

QString ByteCache::pathForKey(const QString& key) const {
  // A SHA-1 is 20 bytes, hence a 40-character name; changing the hash would orphan the files
  // already saved.
  const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
  return directory_ + '/' + QString::fromLatin1(digest);
}

std::optional<QByteArray> ByteCache::get(const QString& key) const {
  QFile file(pathForKey(key));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  QByteArray data = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  // An entry saved with no bytes comes back as an empty array, not as nullopt.
  return data;
}

bool ByteCache::save(const QString& key, const QByteArray& data) {
  if (!QDir().mkpath(directory_)) return false;
  // QSaveFile writes beside the target and renames: a full disk leaves the previous entry whole.
  QSaveFile file(pathForKey(key));
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(data) != data.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

void ByteCache::remove(const QString& key) { QFile::remove(pathForKey(key)); }

// Takes the folder too; the next save makes it again.
void ByteCache::clear() { QDir(directory_).removeRecursively(); }
