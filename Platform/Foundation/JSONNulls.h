#pragma once
// Server replies as the caches keep them: a JSON null reads as an absent value everywhere (Foundation/JSON.h),
// while a property list cannot hold one, so a reply is written without them. A key whose value is null is
// left out of its dictionary and a null element out of its list; everything else is kept in order.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

class JSONNulls {
public:
  JSONNulls() = delete;

  static QJsonValue dropped(const QJsonValue& value);
  static QJsonObject dropped(const QJsonObject& object);
  static QJsonArray dropped(const QJsonArray& array);
};
