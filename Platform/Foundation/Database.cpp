/*
 * Wraps a SQLiteCpp connection so that its exceptions end here as log lines and plain results.
 * Updates and queries both go through prepare, which compiles the statement and binds its
 * arguments; an update is then stepped to its end, while a query is handed on as a result set.
 * Without a connection prepare gives null, so every later call fails in the same way as a bad
 * statement.
 */
#include "Database.h"

#include "SQLiteConnection.h"
#include "SystemLog.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace {

void logFailure(const QString& sql, const std::exception& error) {
  NSLog(QStringLiteral("DB Error: %1 (%2)").arg(QString::fromUtf8(error.what()), sql));
}

void bindValue(SQLite::Statement& statement, int index, const QVariant& value) {
  // Must come before the switch: a variant made from the type Int without a value still reports
  // Int and would be stored as 0 instead of NULL.
  if (!value.isValid() || value.isNull()) return statement.bind(index);
  switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return statement.bind(index, static_cast<int64_t>(value.toLongLong()));
    case QMetaType::Double:
      return statement.bind(index, value.toDouble());
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      // This bind copies the bytes, so the local array may end before the statement is stepped.
      return statement.bind(index, bytes.constData(), int(bytes.size()));
    }
    default:
      return statement.bind(index, value.toString().toStdString());
  }
}

}  // namespace

Database::Database(const QString& path) : path_(path) {
  if (path.isEmpty()) return;
  try {
    database_ = std::make_unique<SQLite::Database>(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // A connection that refuses this setting is dropped again, so isOpen() answers false although
    // the file could be opened.
    if (!SQLiteConnection::keepTemporaryFilesInMemory(database_->getHandle())) {
      NSLog(QStringLiteral("DB Error: cannot keep the temporary files of %1 in memory").arg(path));
      database_.reset();
    }
  } catch (const std::exception& error) {
    logFailure(QStringLiteral("open ") + path, error);
  }
}

Database::~Database() = default;

std::unique_ptr<SQLite::Statement> Database::prepare(const QString& sql, const QVariantList& arguments) {
  if (!database_) return nullptr;
  try {
    auto statement = std::make_unique<SQLite::Statement>(*database_, sql.toStdString());
    // SQLite counts its parameters from 1, the list from 0. More arguments than placeholders make
    // bind throw, and the whole statement is given up.
    for (int index = 0; index < arguments.size(); ++index) bindValue(*statement, index + 1, arguments.at(index));
    return statement;
  } catch (const std::exception& error) {
    logFailure(sql, error);
    return nullptr;
  }
}

bool Database::executeUpdate(const QString& sql, const QVariantList& arguments) {
  auto statement = prepare(sql, arguments);
  if (!statement) return false;
  try {
    // Rows are stepped over and discarded, so a statement that returns some still runs to its end.
    while (statement->executeStep()) {
    }
    return true;
  } catch (const std::exception& error) {
    logFailure(sql, error);
    return false;
  }
}

ResultSet Database::executeQuery(const QString& sql, const QVariantList& arguments) {
  return ResultSet(prepare(sql, arguments));
}

// A failed query leaves the count at 0 and so reads as "no such table". The name is compared with
// regard to case, unlike table names in SQL itself.
bool Database::tableExists(const QString& table) {
  ResultSet rows = executeQuery(QStringLiteral("select count(*) as 'count' from sqlite_master where type ='table' and name = ?"),
                                {table});
  qint64 count = 0;
  while (rows.next()) count = rows.longLongForColumn(QStringLiteral("count"));
  rows.close();
  return count != 0;
}

// EXCLUSIVE takes the file's lock at the start, so a conflict with another connection shows here
// and not halfway through the writes.
bool Database::beginTransaction() { return executeUpdate(QStringLiteral("BEGIN EXCLUSIVE TRANSACTION")); }
bool Database::commit() { return executeUpdate(QStringLiteral("COMMIT TRANSACTION")); }
bool Database::rollback() { return executeUpdate(QStringLiteral("ROLLBACK TRANSACTION")); }
