#pragma once
// A small disk cache of downloaded bytes keyed by a string, kept across launches (the banner carousel keeps its
// images here). Each entry is one file whose name is a hash of the key, so any key is a safe file name.

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class ByteCache {
public:
  // A cache in `directory`; the folder is made on the first save.
  explicit ByteCache(const QString& directory);
  // A cache in the folder `name` under Library/Caches, so that clearing the caches clears it too.
  static std::shared_ptr<ByteCache> inCaches(const QString& name);

  ByteCache(const ByteCache&) = delete;
  ByteCache& operator=(const ByteCache&) = delete;

  QString directory() const { return directory_; }

  // The bytes saved under `key`, or nothing when there are none or the file cannot be read.
  std::optional<QByteArray> get(const QString& key) const;
  // Replaces the bytes under `key` in one step; false when they could not be written (the old bytes stay).
  bool save(const QString& key, const QByteArray& data);
  void remove(const QString& key);
  void clear();

private:
  QString pathForKey(const QString& key) const;

  QString directory_;
};
