#pragma once
// One request as the DevServer received it: kept in the request log and handed to route handlers. A plain record.

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <utility>

struct DevServerRequest {
  QString method;  // "GET", "POST"...
  QString path;    // decoded, without the query
  QString query;   // as sent, percent-escaped, without "?"
  QList<std::pair<QByteArray, QByteArray>> headers;
  QByteArray body;
  QStringList arguments;  // what the route's placeholders matched, in order

  // Case-insensitive; empty when absent.
  QByteArray header(const QByteArray& name) const;
  bool hasHeader(const QByteArray& name) const;
  // Decoded query item ("+" is not a blank: the client escapes blanks as "%20").
  QString queryItem(const QString& name) const;
  // Decoded fields of a form-encoded body (application/x-www-form-urlencoded: there a "+" is a blank).
  QMap<QString, QString> formFields() const;
  // The body read as JSON; undefined when it is none.
  QJsonValue json() const;
  // An integer placeholder's value; throws BoundedInteger::OutOfRange (a 400) beyond the bounded range.
  qint64 integerArgument(int index) const;
};
