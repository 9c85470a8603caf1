/*
 * Keeps one JSON text per table, in a single column, and parses it on the way out. Saving creates
 * the table when needed, then updates or inserts depending on whether a value is there already;
 * reading takes the first row, strips line breaks and tabs and hands the text to the JSON parser.
 */
#include "VLScenceDataManager.h"

#include "VLDataBase.h"

#include <QJsonArray>
#include <QJsonDocument>

static const QString kColumn = QStringLiteral("pageId");

std::shared_ptr<VLScenceDataManager> VLScenceDataManager::shareInstance() {
  static const auto instance = std::make_shared<VLScenceDataManager>();
  return instance;
}

bool VLScenceDataManager::saveObjectWith(const QString& text, const QString& tableName) {
  auto db = VLDataBase::shareInstance();
  // A table name cannot be bound like a value, so it goes into the SQL text itself and has to pass
  // as a quoted identifier first.
  const auto table = VLDataBase::quotedIdentifier(tableName);
  if (!table || !db->openDb()) return false;
  // Must come before the select below, which needs the table to exist.
  if (!db->createWithString(QStringLiteral("create table if not exists %1(%2);").arg(*table, kColumn))) return false;
  const bool hasRow =
      db->selectewithsql(QStringLiteral("select * from %1 where %2 is not NULL;").arg(*table, kColumn)).has_value();
  // The text is a bound value, so quotes inside it are stored as they are.
  if (hasRow) return db->update(QStringLiteral("update %1 set %2 = ?").arg(*table, kColumn), {text});
  return db->insert(QStringLiteral("insert into %1(%2) values(?);").arg(*table, kColumn), {text});
}

std::optional<QJsonValue> VLScenceDataManager::getAllData(const QString& tableName) {
  const auto rows = VLDataBase::shareInstance()->selectAllDataWithName(tableName, {kColumn});
  if (rows.isEmpty()) return std::nullopt;
  QString text = rows.first().value(kColumn).toString();
  // JSON allows no raw line break or tab inside a string, so one there would fail the parse;
  // between tokens they are mere spacing. A value stored as x, line break, y therefore reads back
  // as "xy", while an escaped \n, being two characters, survives.
  text.remove(QStringLiteral("\r\n")).remove('\n').remove('\t');
  return dictionaryWithJsonString(text);
}

bool VLScenceDataManager::deleteAllData(const QString& tableName) {
  return VLDataBase::shareInstance()->deleteALLDataWithName(tableName);
}

bool VLScenceDataManager::deleteDataWithPageId(const QString& column, const QString& tableName, const QVariant& value) {
  return VLDataBase::shareInstance()->deleteDataWithPageId(column, tableName, value);
}

std::optional<QJsonValue> VLScenceDataManager::dictionaryWithJsonString(const QString& text) {
  if (text.isNull()) return std::nullopt;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError) return std::nullopt;
  if (document.isArray()) return QJsonValue(document.array());
  return QJsonValue(document.object());
}

QString VLScenceDataManager::dictionaryToJson(const QJsonValue& object) {
  // A value that is neither array nor object, such as a number, comes out as an empty object,
  // since toObject() then yields one.
  const QJsonDocument document = object.isArray() ? QJsonDocument(object.toArray()) : QJsonDocument(object.toObject());
  return QString::fromUtf8(document.toJson(QJsonDocument::Indented));
}
