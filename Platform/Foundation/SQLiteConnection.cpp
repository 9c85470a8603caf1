/*
 * Opens a connection, applies the temp_store setting to it and closes it again when either step
 * reports an error, so the caller owns a handle only after SQLITE_OK.
 */
#include "SQLiteConnection.h"

#include <QFile>
#include <sqlite3.h>

int SQLiteConnection::open(const QString& path, sqlite3** handle, int flags) {
  *handle = nullptr;
  int result = sqlite3_open_v2(QFile::encodeName(path).constData(), handle, flags, nullptr);
  if (result == SQLITE_OK && !keepTemporaryFilesInMemory(*handle)) result = sqlite3_errcode(*handle);
  if (result == SQLITE_OK) return result;
  // SQLite usually allocates a handle even when opening fails, and only closing it frees that
  // memory.
  sqlite3_close(*handle);
  *handle = nullptr;
  return result == SQLITE_OK ? SQLITE_ERROR : result;
}

int SQLiteConnection::open(const QString& path, sqlite3** handle) {
  return open(path, handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

bool SQLiteConnection::keepTemporaryFilesInMemory(sqlite3* handle) {
  return handle && sqlite3_exec(handle, "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr) == SQLITE_OK;
}
