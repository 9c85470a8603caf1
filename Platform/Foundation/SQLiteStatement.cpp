/*
 * Carries one SQL statement from compiling through binding, stepping and reading to its release.
 * When compiling fails, statement_ stays null and the methods test for that: binds return false,
 * step() gives SQLITE_MISUSE and reads give 0 or a null value. A run binds, steps, and reads the
 * columns while step() has just returned SQLITE_ROW; reset() must come before the next binding,
 * since SQLite refuses to bind to a statement in mid-run.
 */
#include "Foundation/SQLiteStatement.h"

#include <sqlite3.h>

namespace {

// SQLite counts its memory under one process-wide lock taken at every allocation. Nothing reads the counts, and the
// messaging stores' writers, each on a thread and connection of its own, would wait on one another for it. The
// setting holds only before SQLite starts (at its first connection), hence at load.
[[maybe_unused]] const bool kMemoryCountsOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;

}  // namespace

SQLiteStatement::SQLiteStatement(sqlite3* db, const QString& sql) : db_(db) {
  const QByteArray text = sql.toUtf8();
  // The length is in UTF-8 bytes, not characters ("é" counts 2). Only the first statement in the
  // text is compiled; whatever follows it is ignored.
  if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &statement_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
  }
}

SQLiteStatement::~SQLiteStatement() { sqlite3_finalize(statement_); }

void SQLiteStatement::reset() {
  if (!statement_) return;
  sqlite3_reset(statement_);
  // sqlite3_reset alone keeps the old bindings, so a parameter left unbound in the next run would
  // silently reuse its last value.
  sqlite3_clear_bindings(statement_);
}

bool SQLiteStatement::bindAll(const QVariantList& values) {
  for (int i = 0; i < values.size(); ++i) {
    // SQLite numbers parameters from 1, so values[0] goes to parameter 1. The first failure stops
    // the loop and leaves the earlier values bound.
    if (!bind(i + 1, values[i])) return false;
  }
  return true;
}

bool SQLiteStatement::bind(int index, const QVariant& value) {
  if (!statement_) return false;
  // In Qt 6 a variant holding a null QString is not itself null: it falls through to bindText and
  // is stored as empty text.
  if (!value.isValid() || value.isNull()) return sqlite3_bind_null(statement_, index) == SQLITE_OK;
  if (value.typeId() == QMetaType::QByteArray) return bindBlob(index, value.toByteArray());
  if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
      value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::Bool)
    return bindInteger(index, value.toLongLong());
  if (value.typeId() == QMetaType::Double) return sqlite3_bind_double(statement_, index, value.toDouble()) == SQLITE_OK;
  // Any other type goes in as its string form, a quint64 or a QDateTime for example.
  return bindText(index, value.toString());
}

bool SQLiteStatement::bindInteger(int index, qint64 value) {
  return statement_ && sqlite3_bind_int64(statement_, index, value) == SQLITE_OK;
}

bool SQLiteStatement::bindText(int index, QStringView value) {
  const QByteArray text = value.toUtf8();
  // `text` dies on return, so SQLite must take its own copy; SQLITE_STATIC would leave it reading
  // freed memory at step().
  return bindUtf8(index, text, SQLITE_TRANSIENT);
}

bool SQLiteStatement::bindBlob(int index, QByteArrayView value) { return bindBytes(index, value, SQLITE_TRANSIENT); }

bool SQLiteStatement::bindKeptText(int index, QByteArrayView utf8) { return bindUtf8(index, utf8, SQLITE_STATIC); }

bool SQLiteStatement::bindKeptBlob(int index, QByteArrayView bytes) { return bindBytes(index, bytes, SQLITE_STATIC); }

bool SQLiteStatement::bindUtf8(int index, QByteArrayView utf8, void (*lifetime)(void*)) {
  // An empty text is empty, never NULL.
  const char* bytes = utf8.isNull() ? "" : utf8.constData();
  return statement_ && sqlite3_bind_text(statement_, index, bytes, int(utf8.size()), lifetime) == SQLITE_OK;
}

bool SQLiteStatement::bindBytes(int index, QByteArrayView bytes, void (*lifetime)(void*)) {
  // An empty array is an empty blob, never NULL.
  const char* data = bytes.isNull() ? "" : bytes.constData();
  return statement_ && sqlite3_bind_blob(statement_, index, data, int(bytes.size()), lifetime) == SQLITE_OK;
}

int SQLiteStatement::step() { return statement_ ? sqlite3_step(statement_) : SQLITE_MISUSE; }

int SQLiteStatement::columnCount() const { return statement_ ? sqlite3_column_count(statement_) : 0; }

bool SQLiteStatement::isNull(int column) const {
  return !statement_ || column >= columnCount() || sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

qint64 SQLiteStatement::integer(int column) const { return statement_ ? sqlite3_column_int64(statement_, column) : 0; }

QString SQLiteStatement::text(int column) const {
  if (isNull(column)) return QString();
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  // The text is fetched before its size because fetching may convert the value to UTF-8, and the
  // size must count those converted bytes.
  return QString::fromUtf8(bytes, sqlite3_column_bytes(statement_, column));
}

QByteArray SQLiteStatement::blob(int column) const {
  if (isNull(column)) return QByteArray();
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
  // SQLite returns a null pointer for a blob of no bytes, so an empty blob comes back as a null
  // QByteArray, just like NULL; isNull() tells them apart.
  return QByteArray(bytes, sqlite3_column_bytes(statement_, column));
}

// The message belongs to the connection, not this statement: read it before another call on the
// same connection replaces it.
QString SQLiteStatement::errorMessage() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }
