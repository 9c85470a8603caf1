#pragma once
// A generic SQLite access object on Documents/"Footer.sqlite" with one kept connection. Values always travel as
// bound parameters; a table or column name given by a caller must be a plain identifier and is quoted.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>

struct sqlite3;

class VLDataBase {
public:
  static std::shared_ptr<VLDataBase> shareInstance();

  VLDataBase() = default;
  ~VLDataBase();
  VLDataBase(const VLDataBase&) = delete;
  VLDataBase& operator=(const VLDataBase&) = delete;

  static QString kbPath();
  // Opens the file into the kept connection.
  bool openDb();
  void closeDb();
  bool isOpen() const { return db_ != nullptr; }

  // Run the given statement with its values bound in order; YES when it completed.
  bool createWithString(const QString& sql);
  bool insert(const QString& sql, const QVariantList& values = {});
  bool update(const QString& sql, const QVariantList& values = {});
  bool deleteALLDataWithName(const QString& table);
  bool deleteTableWithTableName(const QString& table);
  // delete from `table` where `column` = `value`
  bool deleteDataWithPageId(const QString& column, const QString& table, const QVariant& value);
  // The text of column 1 of the first row, "1" when that column is NULL or missing; nothing without a row.
  std::optional<QString> selectewithsql(const QString& sql, const QVariantList& values = {});
  // Every row as key i -> text of column i, NULL columns left out.
  QList<QVariantMap> selectAllDataWithName(const QString& table, const QStringList& keys);

  QString lastErrorMessage() const { return lastError_; }

  // "name" -> "\"name\"" for a plain identifier (letters, digits, underscore; not starting with a digit).
  static std::optional<QString> quotedIdentifier(const QString& name);

private:
  bool execute(const QString& sql, const QVariantList& values);

  sqlite3* db_ = nullptr;
  QString lastError_;
};
