/*
 * Copies a finished exchange into a plain value that no longer depends on it, and looks up header
 * fields there.
 */
#include "HTTPResponse.h"

#include "NetAccessBackend.h"

HTTPResponse::HTTPResponse(const QUrl& url, int statusCode, const HeaderFields& headerFields, const QByteArray& data)
    : url_(url), statusCode_(statusCode), headerFields_(headerFields), data_(data) {}

HTTPResponse HTTPResponse::fromExchange(HTTPExchange& exchange) {
  const std::optional<int> status = exchange.statusCode();
  HeaderFields fields;
  for (const auto& [name, value] : exchange.rawHeaderPairs()) {
    // Qt joins repeated Set-Cookie fields with line breaks; the phone joins every repeated field with ", ".
    QByteArray joined = value;
    joined.replace('\n', ", ");
    fields.append({name, joined});
  }
  // A missing status becomes 0, which isValid() reads as no reply.
  return HTTPResponse(exchange.url(), status.value_or(0), fields, exchange.readAll());
}

QString HTTPResponse::valueForHTTPHeaderField(const QString& field) const {
  // Both names are lowered before comparing; when a field occurs more than once, the first entry
  // wins.
  const QByteArray wanted = field.toLatin1().toLower();
  for (const auto& [name, value] : headerFields_) {
    if (name.toLower() == wanted) return QString::fromUtf8(value);
  }
  return {};
}

QString HTTPResponse::MIMEType() const {
  const QString type = valueForHTTPHeaderField(QStringLiteral("Content-Type"));
  return type.section(u';', 0, 0).trimmed().toLower();
}
