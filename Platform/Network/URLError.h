#pragma once
// Turns what Qt's network layer reports into the phone's URL loading errors (NSURLErrorDomain), so that callers
// see one kind of error whichever way a request failed.

#include "Foundation/NSError.h"

#include <QNetworkReply>
#include <QUrl>

class URLError {
public:
  // The transport error of a reply that ended without an HTTP answer.
  static NSError fromNetworkError(QNetworkReply::NetworkError error, const QUrl& url);
  static NSError timedOut(const QUrl& url);
  static NSError make(qint64 code, const QString& description, const QUrl& url);
  // True when the reply carries an HTTP status, so its outcome is judged by status and body, not by Qt's error.
  static bool hasHTTPAnswer(const QNetworkReply& reply);
};
