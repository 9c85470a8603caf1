/*
 * Saves and reads results through one SQLite connection, opened on first use, which store and
 * stored both get from openDatabase. Failures do not reach the caller as errors: a failed store is
 * logged, and a failed read looks like a missing row.
 */
#include "Kits/CommunityCache.h"

#include "Foundation/SQLiteConnection.h"
#include "Foundation/SQLiteStatement.h"
#include "Foundation/Sandbox.h"
#include "Foundation/SystemLog.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

namespace {

struct Database {
  sqlite3* handle = nullptr;
  QString path;
};

Database& database() {
  static Database db;
  return db;
}

bool createTable(sqlite3* db) {
  SQLiteStatement create(db, QStringLiteral("CREATE TABLE IF NOT EXISTS results (key TEXT NOT NULL, uid TEXT NOT "
                                            "NULL, items BLOB NOT NULL, PRIMARY KEY (key, uid))"));
  return create.isValid() && create.step() == SQLITE_DONE;
}

sqlite3* openDatabase() {
  Database& db = database();
  const QString path = CommunityCache::filePath();
  // The path is compared too, so a changed caches directory closes the old file and opens the new
  // one.
  if (db.handle && db.path == path) return db.handle;
  CommunityCache::close();
  QDir().mkpath(QFileInfo(path).absolutePath());
  sqlite3* handle = nullptr;
  if (SQLiteConnection::open(path, &handle) != SQLITE_OK || !createTable(handle)) {
    NSLog(QStringLiteral("Community: the cache cannot be opened; it counts as empty"));
    // sqlite3_close ignores null, so this also covers an open that left no handle.
    sqlite3_close(handle);
    return nullptr;
  }
  // Remembered only once the table exists, so a failed open is tried again on the next call.
  db = {handle, path};
  return handle;
}

}  // namespace

QString CommunityCache::filePath() { return Sandbox::cachesDirectory() + QStringLiteral("/community-cache.sqlite"); }

void CommunityCache::store(const QString& key, const QString& uid, const QByteArray& items) {
  sqlite3* db = openDatabase();
  if (!db) return;
  SQLiteStatement insert(db, QStringLiteral("INSERT OR REPLACE INTO results (key, uid, items) VALUES (?, ?, ?)"));
  if (!insert.bindAll({key, uid, items}) || insert.step() != SQLITE_DONE)
    NSLog(QStringLiteral("Community: a result was not stored"));
}

std::optional<QByteArray> CommunityCache::stored(const QString& key, const QString& uid) {
  sqlite3* db = openDatabase();
  if (!db) return std::nullopt;
  SQLiteStatement select(db, QStringLiteral("SELECT items FROM results WHERE key = ? AND uid = ?"));
  if (!select.bindAll({key, uid}) || select.step() != SQLITE_ROW) return std::nullopt;
  return select.blob(0);
}

void CommunityCache::removeAll() {
  // The connection has to be closed before its file is deleted, or the next call would go on using
  // the open handle of the removed file.
  close();
  QFile::remove(filePath());
}

void CommunityCache::close() {
  Database& db = database();
  if (db.handle) sqlite3_close(db.handle);
  db = {};
}
