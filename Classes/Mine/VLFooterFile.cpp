/*
 * Opens a SQLite connection on construction and closes it on destruction; sqlite3_close ignores a
 * null handle.
 */
#include "VLFooterFile.h"

#include "Foundation/SQLiteConnection.h"
#include "Foundation/SystemLog.h"
#include "Other/VLDataBase.h"

#include <sqlite3.h>

VLFooterFile::VLFooterFile() {
  if (SQLiteConnection::open(VLDataBase::kbPath(), &db_) == SQLITE_OK) return;
  NSLog(QStringLiteral("数据库打开失败"));
}

VLFooterFile::~VLFooterFile() { sqlite3_close(db_); }
