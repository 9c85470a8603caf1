#include "DevServerReply.h"

#include <QJsonDocument>

DevServerReply::DevServerReply(const QJsonObject& object, int status)
    : status(status), body(QJsonDocument(object).toJson(QJsonDocument::Compact)) {}

DevServerReply::DevServerReply(const QJsonArray& array, int status)
    : status(status), body(QJsonDocument(array).toJson(QJsonDocument::Compact)) {}

DevServerReply DevServerReply::json(const QJsonValue& value, int status) {
  if (value.isObject()) return DevServerReply(value.toObject(), status);
  if (value.isArray()) return DevServerReply(value.toArray(), status);
  // A bare value: written as the one element of an array, without the brackets.
  QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  return data("application/json", text.mid(1, text.size() - 2), status);
}

DevServerReply DevServerReply::data(const QByteArray& contentType, const QByteArray& body, int status) {
  DevServerReply reply;
  reply.status = status;
  reply.contentType = contentType;
  reply.body = body;
  return reply;
}

DevServerReply DevServerReply::html(const QString& text, int status) {
  return data("text/html; charset=utf-8", text.toUtf8(), status);
}

DevServerReply DevServerReply::error(int status) {
  return data("text/plain; charset=utf-8", QByteArray::number(status), status);
}

DevServerReply DevServerReply::silence() {
  DevServerReply reply;
  reply.silent = true;
  return reply;
}

DevServerReply DevServerReply::closeConnection() {
  DevServerReply reply;
  reply.hangUp = true;
  return reply;
}

DevServerReply& DevServerReply::withHeader(const QByteArray& name, const QByteArray& value) {
  headers.append({name, value});
  return *this;
}

DevServerReply& DevServerReply::withDelay(double seconds) {
  delay = seconds;
  return *this;
}
