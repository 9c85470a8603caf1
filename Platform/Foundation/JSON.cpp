/*
 * Parses reply bodies and reads loosely typed values from them. parse() turns bytes into a
 * QJsonValue with a status; the json... readers then convert a value according to the type it
 * really has and fall back to zero, false or an empty result. The overloads that take a key only
 * look the value up and pass it on, so each conversion rule stands in one place. Whole numbers
 * avoid double wherever possible, because it cannot hold every 64-bit id.
 */
#include "JSON.h"

#include "NumberText.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>
#include <limits>

namespace JSON {

namespace {

// These four are the whitespace characters JSON allows; a body without any bytes is blank too.
bool isBlank(const QByteArray& body) {
  for (char c : body) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
  }
  return true;
}

}  // namespace

ParseResult parse(const QByteArray& body) {
  ParseResult result;
  // The status is left at its default, Empty.
  if (isBlank(body)) {
    result.error = QStringLiteral("empty reply");
    return result;
  }
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  if (error.error == QJsonParseError::NoError) {
    result.status = ParseStatus::Ok;
    result.value = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    return result;
  }
  // QJsonDocument holds only containers: read a scalar body as the one element of a list.
  QJsonParseError wrappedError;
  // The body 12 becomes [12] and its element is taken. The body 1,2 also parses once wrapped, but
  // gives two elements and is refused by the size test.
  const QJsonDocument wrapped = QJsonDocument::fromJson("[" + body + "]", &wrappedError);
  if (wrappedError.error == QJsonParseError::NoError && wrapped.array().size() == 1 &&
      !wrapped.array().at(0).isArray() && !wrapped.array().at(0).isObject()) {
    result.status = ParseStatus::Ok;
    result.value = wrapped.array().at(0);
    return result;
  }
  result.status = ParseStatus::Malformed;
  // The error reported is that of the first parse, whose offset counts from the start of the body
  // itself; in the wrapped text it would be one too high.
  result.error = QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset);
  return result;
}

QByteArray serialize(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

QByteArray serialize(const QJsonArray& array) { return QJsonDocument(array).toJson(QJsonDocument::Compact); }

}  // namespace JSON

namespace {

// A JSON number that is a whole number within qint64 is read exactly; others go through double.
bool wholeNumber(const QJsonValue& value, qint64* out) {
  // toInteger returns its default for anything but a whole number in range, so the lowest qint64
  // serves as the mark for "not whole".
  constexpr qint64 none = std::numeric_limits<qint64>::min();
  const qint64 whole = value.toInteger(none);
  if (whole == none) return false;
  *out = whole;
  return true;
}

}  // namespace

qint64 jsonInteger(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Double: {
      qint64 whole = 0;
      if (wholeNumber(value, &whole)) return whole;
      // Fractions such as 2.5 and numbers too large for qint64, such as 1e19, get this far.
      const double number = value.toDouble();
      // Beyond 64 bits a number is refused rather than clamped to another value.
      if (!(std::fabs(number) < 0x1p63)) return 0;
      return NumberText::truncated<qint64>(number);
    }
    // Text that yields no exact integer counts as 0.
    case QJsonValue::String: return NumberText::exactIntegerValue(value.toString()).value_or(0);
    case QJsonValue::Bool: return value.toBool() ? 1 : 0;
    default: return 0;
  }
}

int jsonInt(const QJsonValue& value) {
  // A number that does not fit an int is refused, never cut to its low bits: a cut id names another record.
  const qint64 whole = jsonInteger(value);
  // Cutting 4294967297 (2^32 + 1) to 32 bits would give 1; here it gives 0. Numbers sent as
  // strings pass the same test.
  if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) return 0;
  return int(whole);
}

double jsonDouble(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Double: return value.toDouble();
    case QJsonValue::String: return NumberText::doubleValue(value.toString());
    case QJsonValue::Bool: return value.toBool() ? 1.0 : 0.0;
    default: return 0.0;
  }
}

bool jsonBool(const QJsonValue& value) {
  switch (value.type()) {
    // Any number other than zero is true, so 0.5 is true.
    case QJsonValue::Double: return value.toDouble() != 0.0;
    case QJsonValue::String: return NumberText::boolValue(value.toString());
    case QJsonValue::Bool: return value.toBool();
    default: return false;
  }
}

QString jsonString(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Double: {
      qint64 whole = 0;
      // The integer path keeps every digit: 9007199254740993 (2^53 + 1) would come out of a double
      // ending in 2.
      if (wholeNumber(value, &whole)) return NumberText::stringValue(whole);
      return NumberText::stringValue(value.toDouble());
    }
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: return QString();
  }
}

QJsonArray jsonArray(const QJsonValue& value) { return value.isArray() ? value.toArray() : QJsonArray(); }

QJsonObject jsonObject(const QJsonValue& value) { return value.isObject() ? value.toObject() : QJsonObject(); }

bool jsonHasValue(const QJsonValue& value) { return !value.isUndefined() && !value.isNull(); }

// value() gives Undefined for a missing key, which the readers send to their default branch.
int jsonInt(const QJsonObject& object, QStringView key) { return jsonInt(object.value(key)); }
qint64 jsonInteger(const QJsonObject& object, QStringView key) { return jsonInteger(object.value(key)); }
double jsonDouble(const QJsonObject& object, QStringView key) { return jsonDouble(object.value(key)); }
bool jsonBool(const QJsonObject& object, QStringView key) { return jsonBool(object.value(key)); }
QString jsonString(const QJsonObject& object, QStringView key) { return jsonString(object.value(key)); }
QJsonArray jsonArray(const QJsonObject& object, QStringView key) { return jsonArray(object.value(key)); }
QJsonObject jsonObject(const QJsonObject& object, QStringView key) { return jsonObject(object.value(key)); }

QString jsonDescription(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Undefined: return QStringLiteral("(null)");
    case QJsonValue::Null: return QStringLiteral("<null>");
    // A null inside a list or dictionary is written as JSON null, not as "<null>".
    case QJsonValue::Array: return QString::fromUtf8(JSON::serialize(value.toArray()));
    case QJsonValue::Object: return QString::fromUtf8(JSON::serialize(value.toObject()));
    // Strings, numbers and booleans remain; true reads "1".
    default: return jsonString(value);
  }
}
