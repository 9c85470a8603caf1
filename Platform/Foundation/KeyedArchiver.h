#pragma once
// Writes objects that adopt NSCoding as keyed archives in the standard layout: a binary property list with
// "$archiver" = "NSKeyedArchiver", "$version" = 100000, "$objects" (index 0 is "$null") and "$top" {"root": UID}.
// Every object is stored once, however often it is referred to, so shared nodes stay shared and reference
// cycles (a node and its parent) end in a reference to the object already being written.

#include "Foundation/ArchiveValue.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

class KeyedArchiver {
public:
  KeyedArchiver(const KeyedArchiver&) = delete;
  KeyedArchiver& operator=(const KeyedArchiver&) = delete;
  ~KeyedArchiver();

  // Empty when the root cannot be archived or the archive could not be read back (nested deeper or holding more
  // than KeyedUnarchiver accepts, a text with a NUL character): nothing to write.
  static QByteArray archivedDataWithRootObject(const ArchiveValue& rootObject);
  // Atomic write; false leaves any old file as it was.
  static bool archiveRootObject(const ArchiveValue& rootObject, const QString& path);

  // Called from encodeWithCoder:
  void encodeObject(const ArchiveValue& object, const QString& key);
  void encodeBool(bool value, const QString& key);
  void encodeInteger(qint64 value, const QString& key);
  void encodeInt32(qint32 value, const QString& key) { encodeInteger(value, key); }
  void encodeDouble(double value, const QString& key);

private:
  KeyedArchiver();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
