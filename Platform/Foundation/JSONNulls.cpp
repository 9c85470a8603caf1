/*
 * Copies a JSON value without its nulls at any depth: the QJsonValue overload hands containers to
 * the other two, which call back for each member they keep.
 */
#include "JSONNulls.h"

QJsonValue JSONNulls::dropped(const QJsonValue& value) {
  if (value.isObject()) return dropped(value.toObject());
  if (value.isArray()) return dropped(value.toArray());
  // A null at the top has no container to be left out of and is returned as it is.
  return value;
}

QJsonObject JSONNulls::dropped(const QJsonObject& object) {
  QJsonObject kept;
  for (auto it = object.begin(); it != object.end(); ++it)
    if (!it.value().isNull() && !it.value().isUndefined()) kept.insert(it.key(), dropped(it.value()));
  return kept;
}

QJsonArray JSONNulls::dropped(const QJsonArray& array) {
  QJsonArray kept;
  for (const QJsonValue& element : array)
    if (!element.isNull() && !element.isUndefined()) kept.append(dropped(element));
  return kept;
}
