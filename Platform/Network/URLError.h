#pragma once
// Turns what the network layer reports into the phone's URL loading errors (NSURLErrorDomain), so that callers
// see one kind of error whichever way a request failed.

#include "Foundation/NSError.h"

#include <QUrl>

class HTTPExchange;

inline constexpr qint64 NSURLErrorDataLengthExceedsMaximum = -1103;

class URLError {
public:
  // A reply is read up to this many bytes; a longer one fails as a network error (tooLong), so that no server can
  // make the program hold whatever it sends.
  static constexpr qint64 kMaxReplyBytes = 16 * 1024 * 1024;

  // The transport error (a TransportError value) of an exchange that ended without an HTTP answer.
  static NSError fromNetworkError(int error, const QUrl& url);
  static NSError timedOut(const QUrl& url);
  static NSError tooLong(const QUrl& url);
  // Whether an exchange that has received `received` of `total` bytes (-1: not announced) passed kMaxReplyBytes.
  static bool exceedsReplyLimit(qint64 received, qint64 total);
  static NSError make(qint64 code, const QString& description, const QUrl& url);
  // What every request answers when the network plugin cannot be opened.
  static NSError moduleUnavailable(const QUrl& url);
  // True when the exchange carries an HTTP status, so its outcome is judged by status and body, not by its error.
  static bool hasHTTPAnswer(const HTTPExchange& exchange);
};
