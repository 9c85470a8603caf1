/*
 * Builds the replies and the head written before their body. The JSON constructors serialize
 * compactly as they run, html() and error() go through data(), and the chained setters change the
 * reply in place and return it. silence() and closeConnection() only set a flag on a default
 * reply. head() reads status, fields and body as they stand when it is called, so changes to them
 * must come before it.
 */
#include "DevServerReply.h"

#include <QJsonDocument>

namespace {

const char* reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 421: return "Misdirected Request";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // A status not listed still goes out, with nothing after the blank that follows its number.
    default: return "";
  }
}

}  // namespace

DevServerReply::DevServerReply(const QJsonObject& object, int status)
    : status(status), body(QJsonDocument(object).toJson(QJsonDocument::Compact)) {}

DevServerReply::DevServerReply(const QJsonArray& array, int status)
    : status(status), body(QJsonDocument(array).toJson(QJsonDocument::Compact)) {}

DevServerReply DevServerReply::json(const QJsonValue& value, int status) {
  if (value.isObject()) return DevServerReply(value.toObject(), status);
  if (value.isArray()) return DevServerReply(value.toArray(), status);
  // A bare value: written as the one element of an array, without the brackets.
  QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
  // Cuts the first and last byte: for 5 the text is "[5]", three bytes, and mid(1, 1) leaves "5".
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
  // The status stays 200, so the flag has to be looked at before head(), which would write an
  // ordinary answer.
  reply.silent = true;
  return reply;
}

DevServerReply DevServerReply::closeConnection() {
  DevServerReply reply;
  reply.hangUp = true;
  return reply;
}

DevServerReply& DevServerReply::withHeader(const QByteArray& name, const QByteArray& value) {
  // Appends without looking for the name: one given twice goes out as two fields, in the order
  // given.
  headers.append({name, value});
  return *this;
}

DevServerReply& DevServerReply::withDelay(double seconds) {
  delay = seconds;
  return *this;
}

DevServerReply& DevServerReply::withEffect(std::function<void()> change) {
  // Holds one change: a second call replaces the first.
  effect = std::move(change);
  return *this;
}

QByteArray DevServerReply::head() const {
  QByteArray written = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
  if (!contentType.isEmpty()) written += "Content-Type: " + contentType + "\r\n";
  for (const auto& [name, value] : headers) written += name + ": " + value + "\r\n";
  // Counts bytes, not characters: an "é" from html() is two in UTF-8. The second line end is the
  // blank line that closes the head.
  written += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
  return written;
}
