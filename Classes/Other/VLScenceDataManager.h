#pragma once
// A store of one JSON text per table name, kept in the column "pageId" of that table through VLDataBase.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <memory>
#include <optional>

class VLScenceDataManager {
public:
  static std::shared_ptr<VLScenceDataManager> shareInstance();

  VLScenceDataManager() = default;
  VLScenceDataManager(const VLScenceDataManager&) = delete;
  VLScenceDataManager& operator=(const VLScenceDataManager&) = delete;

  // Stores `text` as the table's one value, replacing an earlier one. NO when the store failed or the table
  // name is not a plain identifier.
  bool saveObjectWith(const QString& text, const QString& tableName);
  // The stored text parsed as JSON; nothing when the table is empty or the text is no JSON.
  std::optional<QJsonValue> getAllData(const QString& tableName);
  bool deleteAllData(const QString& tableName);
  bool deleteDataWithPageId(const QString& column, const QString& tableName, const QVariant& value);

  static std::optional<QJsonValue> dictionaryWithJsonString(const QString& text);
  static QString dictionaryToJson(const QJsonValue& object);
};
