#pragma once
// Turns what the network layer reports into the phone's URL loading errors (NSURLErrorDomain), so that callers
// see one kind of error whichever way a request failed.

#include "Foundation/NSError.h"

#include <QUrl>

class HTTPExchange;

class URLError {
public:
  // The transport error (a TransportError value) of an exchange that ended without an HTTP answer.
  static NSError fromNetworkError(int error, const QUrl& url);
  static NSError timedOut(const QUrl& url);
  static NSError make(qint64 code, const QString& description, const QUrl& url);
  // What every request answers when the network plugin cannot be opened.
  static NSError moduleUnavailable(const QUrl& url);
  // True when the exchange carries an HTTP status, so its outcome is judged by status and body, not by its error.
  static bool hasHTTPAnswer(const HTTPExchange& exchange);
};
