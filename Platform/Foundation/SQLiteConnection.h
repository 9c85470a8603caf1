#pragma once
// How every SQLite database of the program is opened: its temporary files (statement journals, sorts, temporary
// tables and indices) are kept in memory, never in the system's temporary folder, which lies outside the sandbox
// and which SQLite would otherwise use (as "etilqs_" files, unlinked at once) whenever a large transaction spills.

#include <QString>

struct sqlite3;

class SQLiteConnection {
public:
  SQLiteConnection() = delete;

  // sqlite3_open_v2 on `path`, then the setting above. SQLITE_OK, or the error with `*handle` closed and null.
  static int open(const QString& path, sqlite3** handle, int flags);
  // The same, reading and writing, the file made when missing (sqlite3_open's flags).
  static int open(const QString& path, sqlite3** handle);
  // The setting alone, for a connection opened elsewhere (a library's wrapper).
  static bool keepTemporaryFilesInMemory(sqlite3* handle);
};
