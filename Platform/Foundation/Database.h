#pragma once
// One open SQLite file as the database queue hands it to a block (DatabaseQueue::inDatabase): statements with
// bound arguments (SQLiteStatement's types: integers as 64-bit integers, text as UTF-8, a null or invalid value as
// NULL), queries read by column name, and the transaction calls. A failing statement is logged and answers false
// or a result set without rows; no exception leaves this class. Used only inside a queue's turn.

#include "ResultSet.h"

#include <QString>
#include <QVariantList>
#include <memory>

namespace SQLite {
class Database;
}

class Database {
public:
  // Opens (and creates) the file; isOpen() tells whether that worked. An empty path opens nothing.
  explicit Database(const QString& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  bool isOpen() const { return database_ != nullptr; }
  const QString& path() const { return path_; }

  bool executeUpdate(const QString& sql, const QVariantList& arguments = {});
  ResultSet executeQuery(const QString& sql, const QVariantList& arguments = {});
  bool tableExists(const QString& table);

  bool beginTransaction();
  bool commit();
  bool rollback();

private:
  std::unique_ptr<SQLite::Statement> prepare(const QString& sql, const QVariantList& arguments);

  QString path_;
  std::unique_ptr<SQLite::Database> database_;
};
