#pragma once
// One prepared SQLite statement, finalized when it goes away. Values are bound by type: integers as 64-bit
// integers, byte arrays as blobs, text as UTF-8, a null or invalid value as NULL.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

class SQLiteStatement {
public:
  SQLiteStatement(sqlite3* db, const QString& sql);
  ~SQLiteStatement();
  SQLiteStatement(const SQLiteStatement&) = delete;
  SQLiteStatement& operator=(const SQLiteStatement&) = delete;

  bool isValid() const { return statement_ != nullptr; }
  // Ready to run again: the last run ended and the bindings cleared (a kept statement is reused this way).
  void reset();
  // Binds `values` to the parameters 1..n.
  bool bindAll(const QVariantList& values);
  bool bind(int index, const QVariant& value);
  // The same without a variant, for statements run once per row.
  bool bindInteger(int index, qint64 value);
  bool bindText(int index, QStringView value);
  bool bindBlob(int index, QByteArrayView value);
  // Bytes (UTF-8 for text) that the caller keeps, unchanged, until the statement has run: SQLite does not copy
  // them.
  bool bindKeptText(int index, QByteArrayView utf8);
  bool bindKeptBlob(int index, QByteArrayView bytes);
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step();

  int columnCount() const;
  bool isNull(int column) const;
  qint64 integer(int column) const;
  QString text(int column) const;
  QByteArray blob(int column) const;
  QString errorMessage() const;

private:
  bool bindUtf8(int index, QByteArrayView utf8, void (*lifetime)(void*));
  bool bindBytes(int index, QByteArrayView bytes, void (*lifetime)(void*));

  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
};
