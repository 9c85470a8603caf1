#pragma once
// The rows of one query of a Database, read in order with next() and by column name. Made by
// Database::executeQuery; it must be read and dropped inside the database queue's turn that made it. A query that
// failed to prepare or bind gives a result set without rows.

#include <QString>
#include <memory>

namespace SQLite {
class Statement;
}

class ResultSet {
public:
  explicit ResultSet(std::unique_ptr<SQLite::Statement> statement = nullptr);
  ~ResultSet();
  ResultSet(ResultSet&&) noexcept;
  ResultSet& operator=(ResultSet&&) noexcept;

  // Moves to the next row; false at the end (and after a failing step, which is logged).
  bool next();
  // The current row's column by name: NULL, a missing column or no current row give "", 0 and false.
  QString stringForColumn(const QString& name) const;
  qint64 longLongForColumn(const QString& name) const;
  bool boolForColumn(const QString& name) const;
  bool columnIsNull(const QString& name) const;
  void close();

private:
  int columnIndex(const QString& name) const;

  std::unique_ptr<SQLite::Statement> statement_;
  bool onRow_ = false;
};
