#include "VLFooterFile.h"

#include "Foundation/SystemLog.h"
#include "Other/VLDataBase.h"

#include <sqlite3.h>

VLFooterFile::VLFooterFile() {
  if (sqlite3_open(VLDataBase::kbPath().toUtf8().constData(), &db_) == SQLITE_OK) return;
  sqlite3_close(db_);
  db_ = nullptr;
  NSLog(QStringLiteral("数据库打开失败"));
}

VLFooterFile::~VLFooterFile() { sqlite3_close(db_); }
