#pragma once
// The community kit's stored results: each list request's last first-page answer (the records' JSON) under its
// key and the community user it was asked for, in a SQLite file in the sandbox's Caches ("community-cache.sqlite")
// with bound statements. A file that cannot be opened or read counts as empty. Main thread only.

#include <QByteArray>
#include <QString>
#include <optional>

class CommunityCache {
public:
  CommunityCache() = delete;

  static QString filePath();
  static void store(const QString& key, const QString& uid, const QByteArray& items);
  static std::optional<QByteArray> stored(const QString& key, const QString& uid);
  // Deletes the file (logout).
  static void removeAll();
  // Closes the file; the next call opens it again (a restart in tests).
  static void close();
};
