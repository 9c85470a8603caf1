/*
 * Looks up or parses the parts of a stored request anew at each call and keeps no result, so a
 * caller that needs several form fields does better to call formFields() once.
 */
#include "DevServerRequest.h"

#include "BoundedInteger.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

QByteArray DevServerRequest::header(const QByteArray& name) const {
  for (const auto& [key, value] : headers) {
    // The first field of that name wins.
    if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
  }
  return {};
}

bool DevServerRequest::hasHeader(const QByteArray& name) const {
  for (const auto& pair : headers) {
    if (pair.first.compare(name, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

QString DevServerRequest::queryItem(const QString& name) const {
  return QUrlQuery(query).queryItemValue(name, QUrl::FullyDecoded);
}

QMap<QString, QString> DevServerRequest::formFields() const {
  QMap<QString, QString> fields;
  // Has to come before the decoding: "a+b%2Bc" becomes "a%20b%2Bc", then "a b+c".
  const QString form = QString::fromLatin1(QByteArray(body).replace('+', "%20"));
  for (const auto& [key, value] : QUrlQuery(form).queryItems(QUrl::FullyDecoded)) {
    // A decoded value keeps the room of its encoded text, several times its own, in whatever store keeps it.
    QString decoded = value;
    decoded.squeeze();
    // A key sent twice keeps its last value.
    fields.insert(key, decoded);
  }
  return fields;
}

QJsonValue DevServerRequest::json() const {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(body, &error);
  // An empty body is a parse error too, so it reads as undefined.
  if (error.error != QJsonParseError::NoError) return QJsonValue(QJsonValue::Undefined);
  return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

qint64 DevServerRequest::integerArgument(int index) const { return BoundedInteger::argument(arguments.value(index)); }
