#pragma once
// Documents/"Footer.sqlite" opened for one read or delete and closed when it goes away; an open failure is
// logged ("数据库打开失败") and leaves a null handle.

struct sqlite3;

class VLFooterFile {
public:
  VLFooterFile();
  ~VLFooterFile();
  VLFooterFile(const VLFooterFile&) = delete;
  VLFooterFile& operator=(const VLFooterFile&) = delete;

  sqlite3* handle() const { return db_; }

private:
  sqlite3* db_ = nullptr;
};
