/*
 * Steps through a query's rows and reads their columns by name. Every read goes through
 * columnIndex(), which answers -1 unless the last next() reached a row, so next() must return true
 * before the first read. With no statement, or after close(), the set behaves as an empty one.
 */
#include "ResultSet.h"

#include "SystemLog.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

ResultSet::ResultSet(std::unique_ptr<SQLite::Statement> statement) : statement_(std::move(statement)) {}
ResultSet::~ResultSet() = default;
ResultSet::ResultSet(ResultSet&&) noexcept = default;
ResultSet& ResultSet::operator=(ResultSet&&) noexcept = default;

bool ResultSet::next() {
  if (!statement_) return false;
  try {
    onRow_ = statement_->executeStep();
  } catch (const std::exception& error) {
    NSLog(QStringLiteral("DB Error: %1").arg(QString::fromUtf8(error.what())));
    onRow_ = false;
  }
  return onRow_;
}

// The match is case-sensitive and repeated on each read; when two columns share a name, as a join
// can give, the leftmost wins.
int ResultSet::columnIndex(const QString& name) const {
  if (!statement_ || !onRow_) return -1;
  const QByteArray wanted = name.toUtf8();
  for (int index = 0; index < statement_->getColumnCount(); ++index) {
    if (wanted == statement_->getColumnName(index)) return index;
  }
  return -1;
}

bool ResultSet::columnIsNull(const QString& name) const {
  const int index = columnIndex(name);
  return index < 0 || statement_->isColumnNull(index);
}

QString ResultSet::stringForColumn(const QString& name) const {
  const int index = columnIndex(name);
  if (index < 0) return {};
  return QString::fromStdString(statement_->getColumn(index).getString());
}

qint64 ResultSet::longLongForColumn(const QString& name) const {
  const int index = columnIndex(name);
  if (index < 0) return 0;
  return statement_->getColumn(index).getInt64();
}

// SQLite converts text to a number here: a stored 'true' reads as 0, hence false, while '1' gives
// true.
bool ResultSet::boolForColumn(const QString& name) const { return longLongForColumn(name) != 0; }

void ResultSet::close() {
  statement_.reset();
  onRow_ = false;
}
