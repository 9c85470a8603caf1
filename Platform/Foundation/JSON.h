#pragma once
// Reading server replies with the phone's rules. A JSON null behaves as an absent value: asked for a number it
// answers 0, for text the empty (null) string, for a list or dictionary an empty one. Numbers may come as JSON
// numbers or as strings and are read with NSString's rules (NumberText). Models read their fields only through
// these helpers, so a reply of the wrong shape degrades to zeros and empty texts instead of failing.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace JSON {

enum class ParseStatus { Ok, Empty, Malformed };

// The outcome of reading a reply body. A top-level scalar ("12", "\"text\"", "null") is accepted as the phone's
// fragment reading does; an empty or blank body is Empty, not Malformed.
struct ParseResult {
  ParseStatus status = ParseStatus::Empty;
  QJsonValue value;
  QString error;
  bool ok() const { return status == ParseStatus::Ok; }
};

ParseResult parse(const QByteArray& body);

// Writes a dictionary or list as compact UTF-8 JSON.
QByteArray serialize(const QJsonObject& object);
QByteArray serialize(const QJsonArray& array);

}  // namespace JSON

// Values. Strings are read with intValue/integerValue/doubleValue/boolValue; true/false read as 1/0.
int jsonInt(const QJsonValue& value);
qint64 jsonInteger(const QJsonValue& value);
double jsonDouble(const QJsonValue& value);
bool jsonBool(const QJsonValue& value);
// Text: strings as they are, numbers in decimal ("12", "1.5"), true/false as "1"/"0"; null, absent, lists and
// dictionaries give the null QString (the phone's nil, which reads as empty).
QString jsonString(const QJsonValue& value);
QJsonArray jsonArray(const QJsonValue& value);
QJsonObject jsonObject(const QJsonValue& value);
// True when the value is neither absent nor null.
bool jsonHasValue(const QJsonValue& value);

// The same, for a key of a dictionary; a missing key reads like null.
int jsonInt(const QJsonObject& object, QStringView key);
qint64 jsonInteger(const QJsonObject& object, QStringView key);
double jsonDouble(const QJsonObject& object, QStringView key);
bool jsonBool(const QJsonObject& object, QStringView key);
QString jsonString(const QJsonObject& object, QStringView key);
QJsonArray jsonArray(const QJsonObject& object, QStringView key);
QJsonObject jsonObject(const QJsonObject& object, QStringView key);

// What "%@" writes for the value: "(null)" for absent, "<null>" for a JSON null, strings as they are, numbers
// as jsonString, lists and dictionaries as compact JSON.
QString jsonDescription(const QJsonValue& value);
