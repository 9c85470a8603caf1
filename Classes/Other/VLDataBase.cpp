/*
 * Runs SQL on one SQLite file through a connection that openDb must open first; until then
 * statements fail and queries come back empty. Values are bound to placeholders, while table and
 * column names, which SQLite cannot bind, pass through quotedIdentifier before they enter the
 * text. The writing calls share execute, which records the error text; the two select methods
 * report failure just by an empty result.
 */
#include "VLDataBase.h"

#include "Foundation/SQLiteConnection.h"
#include "Foundation/SQLiteStatement.h"

#include "Foundation/FileManager.h"
#include "Foundation/Sandbox.h"

#include <QRegularExpression>
#include <sqlite3.h>

std::shared_ptr<VLDataBase> VLDataBase::shareInstance() {
  static const auto instance = std::make_shared<VLDataBase>();
  return instance;
}

VLDataBase::~VLDataBase() { closeDb(); }

QString VLDataBase::kbPath() { return Sandbox::documentsDirectory() + QStringLiteral("/Footer.sqlite"); }

bool VLDataBase::openDb() {
  // An open connection is kept and counts as success, so repeated calls are harmless.
  if (db_) return true;
  return SQLiteConnection::open(kbPath(), &db_) == SQLITE_OK;
}

void VLDataBase::closeDb() {
  if (!db_) return;
  sqlite3_close(db_);
  // Cleared so that openDb can connect again and a second closeDb does nothing.
  db_ = nullptr;
}

// A name with a space, a quote or a leading digit gives nullopt, and the callers stop before
// building any SQL. The added quotes let a reserved word such as order serve as a name.
std::optional<QString> VLDataBase::quotedIdentifier(const QString& name) {
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  if (!plain.match(name).hasMatch()) return std::nullopt;
  return QLatin1Char('"') + name + QLatin1Char('"');
}

// Success does not clear lastError_, so its text has a meaning just after a false result.
bool VLDataBase::execute(const QString& sql, const QVariantList& values) {
  if (!db_) {
    lastError_ = QStringLiteral("no open connection");
    return false;
  }
  SQLiteStatement statement(db_, sql);
  if (!statement.isValid() || !statement.bindAll(values)) {
    lastError_ = statement.errorMessage();
    return false;
  }
  const int status = statement.step();
  // The statement is stepped once. A returned row counts as success too, for SQL that yields one.
  if (status != SQLITE_DONE && status != SQLITE_ROW) {
    lastError_ = statement.errorMessage();
    return false;
  }
  return true;
}

bool VLDataBase::createWithString(const QString& sql) { return execute(sql, {}); }

bool VLDataBase::insert(const QString& sql, const QVariantList& values) { return execute(sql, values); }

bool VLDataBase::update(const QString& sql, const QVariantList& values) { return execute(sql, values); }

bool VLDataBase::deleteALLDataWithName(const QString& table) {
  const auto quoted = quotedIdentifier(table);
  return quoted && execute(QStringLiteral("delete from %1").arg(*quoted), {});
}

bool VLDataBase::deleteTableWithTableName(const QString& table) {
  const auto quoted = quotedIdentifier(table);
  return quoted && execute(QStringLiteral("DROP TABLE %1").arg(*quoted), {});
}

bool VLDataBase::deleteDataWithPageId(const QString& column, const QString& table, const QVariant& value) {
  const auto quotedTable = quotedIdentifier(table);
  const auto quotedColumn = quotedIdentifier(column);
  // A refused name returns false without running anything, and lastError_ is left as it was.
  if (!quotedTable || !quotedColumn) return false;
  return execute(QStringLiteral("delete from %1 where %2 = ?").arg(*quotedTable, *quotedColumn), {value});
}

std::optional<QString> VLDataBase::selectewithsql(const QString& sql, const QVariantList& values) {
  if (!db_) return std::nullopt;
  SQLiteStatement statement(db_, sql);
  if (!statement.isValid() || !statement.bindAll(values) || statement.step() != SQLITE_ROW) return std::nullopt;
  // Index 1 is the second column. If a row exists but that column is missing or null, "1" stands
  // for "found", while nullopt means no row or a failure. A stored text "1" looks the same to the
  // caller.
  if (statement.columnCount() < 2 || statement.isNull(1)) return QStringLiteral("1");
  return statement.text(1);
}

QList<QVariantMap> VLDataBase::selectAllDataWithName(const QString& table, const QStringList& keys) {
  QList<QVariantMap> rows;
  const auto quoted = quotedIdentifier(table);
  if (!db_ || !quoted) return rows;
  SQLiteStatement statement(db_, QStringLiteral("select * from %1").arg(*quoted));
  if (!statement.isValid()) return rows;
  // Any status other than a row ends the loop, so an error midway returns the rows read so far.
  while (statement.step() == SQLITE_ROW) {
    QVariantMap row;
    // Keys are matched by position, not by column name: the first key labels the first column of
    // the table. They must therefore follow the table's column order, and surplus keys or columns
    // are ignored.
    for (int i = 0; i < keys.size() && i < statement.columnCount(); ++i) {
      // A null column leaves its key out of the map.
      if (!statement.isNull(i)) row.insert(keys[i], statement.text(i));
    }
    rows.append(row);
  }
  return rows;
}
