#pragma once
// What came back for one HTTP request: the final URL, the status, the header fields and the body bytes.
// An invalid response (status 0) stands for "no reply", as when the connection failed.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <utility>

class HTTPExchange;

class HTTPResponse {
public:
  using HeaderFields = QList<std::pair<QByteArray, QByteArray>>;

  HTTPResponse() = default;
  HTTPResponse(const QUrl& url, int statusCode, const HeaderFields& headerFields, const QByteArray& data);
  // Reads status, headers and the whole body of a finished exchange.
  static HTTPResponse fromExchange(HTTPExchange& exchange);

  bool isValid() const { return statusCode_ != 0; }
  const QUrl& URL() const { return url_; }
  int statusCode() const { return statusCode_; }
  const HeaderFields& allHeaderFields() const { return headerFields_; }
  // Case-insensitive, as HTTP field names are; the empty string when absent.
  QString valueForHTTPHeaderField(const QString& field) const;
  // The content type without its parameters, lower case ("text/html" for "text/html; charset=utf-8").
  QString MIMEType() const;
  const QByteArray& data() const { return data_; }

private:
  QUrl url_;
  int statusCode_ = 0;
  HeaderFields headerFields_;
  QByteArray data_;
};
