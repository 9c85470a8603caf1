/*
 * Builds the errors of the URL loading domain and holds the two tests an exchange's outcome is
 * judged by. Each error goes through make(), so they share one domain and one layout of the info
 * dictionary.
 */
#include "URLError.h"

#include "NetAccessBackend.h"

// An empty address leaves the failing-URL key out, so whoever reads the info must expect it to be
// missing.
NSError URLError::make(qint64 code, const QString& description, const QUrl& url) {
  QVariantMap info{{NSLocalizedDescriptionKey, description}};
  if (!url.isEmpty()) info.insert(NSURLErrorFailingURLStringErrorKey, url.toString(QUrl::FullyEncoded));
  return NSError(NSURLErrorDomain, code, info);
}

NSError URLError::timedOut(const QUrl& url) {
  return make(NSURLErrorTimedOut, QStringLiteral("The request timed out."), url);
}

NSError URLError::tooLong(const QUrl& url) {
  return make(NSURLErrorDataLengthExceedsMaximum, QStringLiteral("The reply is too long."), url);
}

// The limit itself is allowed: 16777216 bytes pass, one more does not. An announced total over the
// limit fails before the bytes have arrived; a total of -1 never does, which leaves the received
// count to decide.
bool URLError::exceedsReplyLimit(qint64 received, qint64 total) {
  return received > kMaxReplyBytes || total > kMaxReplyBytes;
}

// A value without a case of its own ends as NSURLErrorUnknown. NoError is among them, so the
// caller has to rule it out first, as exchange() does.
NSError URLError::fromNetworkError(int error, const QUrl& url) {
  switch (TransportError(error)) {
    case TransportError::ConnectionRefused:
      return make(NSURLErrorCannotConnectToHost, QStringLiteral("Could not connect to the server."), url);
    case TransportError::RemoteHostClosed:
      return make(NSURLErrorNetworkConnectionLost, QStringLiteral("The network connection was lost."), url);
    case TransportError::HostNotFound:
      return make(NSURLErrorCannotFindHost, QStringLiteral("A server with the specified hostname could not be found."),
                  url);
    // The same error as when SynchronousRequest's own timer runs out, so callers need not tell the
    // two apart.
    case TransportError::Timeout: return timedOut(url);
    case TransportError::OperationCanceled: return make(NSURLErrorCancelled, QStringLiteral("cancelled"), url);
    case TransportError::SslHandshakeFailed:
      return make(NSURLErrorSecureConnectionFailed,
                  QStringLiteral("An SSL error has occurred and a secure connection to the server cannot be made."),
                  url);
    case TransportError::TemporaryNetworkFailure:
    case TransportError::NetworkSessionFailed:
      return make(NSURLErrorNotConnectedToInternet, QStringLiteral("The Internet connection appears to be offline."),
                  url);
    case TransportError::ProtocolUnknown:
      return make(NSURLErrorUnsupportedURL, QStringLiteral("unsupported URL"), url);
    case TransportError::ProtocolFailure:
      return make(NSURLErrorCannotParseResponse, QStringLiteral("cannot parse response"), url);
    default: return make(NSURLErrorUnknown, QStringLiteral("unknown error"), url);
  }
}

// Shares its code with a refused connection; only the description differs.
NSError URLError::moduleUnavailable(const QUrl& url) {
  return make(NSURLErrorCannotConnectToHost, QStringLiteral("Could not connect to the server: no network access."),
              url);
}

bool URLError::hasHTTPAnswer(const HTTPExchange& exchange) { return exchange.statusCode().has_value(); }
