/*
 * Converts single values between JSON and model members for the bindings of ModelMap, where the
 * member's type picks the overload. A read that returns false has left its target untouched; a
 * write that returns Undefined makes ModelMap::toJson leave the key out.
 */
#include "ModelMapping.h"

namespace ModelMapping {

bool read(const QJsonValue& value, QString& out) {
  if (!jsonHasValue(value)) return false;
  out = jsonString(value);
  return true;
}

bool read(const QJsonValue& value, int& out) {
  if (!jsonHasValue(value)) return false;
  out = jsonInt(value);
  return true;
}

bool read(const QJsonValue& value, qint64& out) {
  if (!jsonHasValue(value)) return false;
  out = jsonInteger(value);
  return true;
}

bool read(const QJsonValue& value, double& out) {
  if (!jsonHasValue(value)) return false;
  out = jsonDouble(value);
  return true;
}

bool read(const QJsonValue& value, bool& out) {
  if (!jsonHasValue(value)) return false;
  out = jsonBool(value);
  return true;
}

bool read(const QJsonValue& value, QJsonValue& out) {
  if (!jsonHasValue(value)) return false;
  out = value;
  return true;
}

bool read(const QJsonValue& value, QStringList& out) {
  if (!value.isArray()) return false;
  // Built aside so that the old list is replaced as a whole, not appended to. Elements without a
  // value are dropped, and an empty array clears the list and still returns true.
  QStringList texts;
  for (const QJsonValue& element : value.toArray()) {
    if (jsonHasValue(element)) texts.append(jsonString(element));
  }
  out = texts;
  return true;
}

QJsonValue write(const QString& value) {
  // Null and empty differ here: a null string is left out, an empty one is written as "".
  return value.isNull() ? QJsonValue(QJsonValue::Undefined) : QJsonValue(value);
}
QJsonValue write(int value) { return QJsonValue(value); }
QJsonValue write(qint64 value) { return QJsonValue(value); }
QJsonValue write(double value) { return QJsonValue(value); }
QJsonValue write(bool value) { return QJsonValue(value); }

QJsonValue write(const QJsonValue& value) { return jsonHasValue(value) ? value : QJsonValue(QJsonValue::Undefined); }

QJsonValue write(const QStringList& value) { return QJsonArray::fromStringList(value); }

}  // namespace ModelMapping
