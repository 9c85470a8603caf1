#include "URLError.h"

NSError URLError::make(qint64 code, const QString& description, const QUrl& url) {
  QVariantMap info{{NSLocalizedDescriptionKey, description}};
  if (!url.isEmpty()) info.insert(NSURLErrorFailingURLStringErrorKey, url.toString(QUrl::FullyEncoded));
  return NSError(NSURLErrorDomain, code, info);
}

NSError URLError::timedOut(const QUrl& url) {
  return make(NSURLErrorTimedOut, QStringLiteral("The request timed out."), url);
}

NSError URLError::fromNetworkError(QNetworkReply::NetworkError error, const QUrl& url) {
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
      return make(NSURLErrorCannotConnectToHost, QStringLiteral("Could not connect to the server."), url);
    case QNetworkReply::RemoteHostClosedError:
      return make(NSURLErrorNetworkConnectionLost, QStringLiteral("The network connection was lost."), url);
    case QNetworkReply::HostNotFoundError:
      return make(NSURLErrorCannotFindHost, QStringLiteral("A server with the specified hostname could not be found."),
                  url);
    case QNetworkReply::TimeoutError: return timedOut(url);
    case QNetworkReply::OperationCanceledError: return make(NSURLErrorCancelled, QStringLiteral("cancelled"), url);
    case QNetworkReply::SslHandshakeFailedError:
      return make(NSURLErrorSecureConnectionFailed,
                  QStringLiteral("An SSL error has occurred and a secure connection to the server cannot be made."),
                  url);
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
      return make(NSURLErrorNotConnectedToInternet, QStringLiteral("The Internet connection appears to be offline."),
                  url);
    case QNetworkReply::ProtocolUnknownError:
      return make(NSURLErrorUnsupportedURL, QStringLiteral("unsupported URL"), url);
    case QNetworkReply::ProtocolFailure:
      return make(NSURLErrorCannotParseResponse, QStringLiteral("cannot parse response"), url);
    default: return make(NSURLErrorUnknown, QStringLiteral("unknown error"), url);
  }
}

bool URLError::hasHTTPAnswer(const QNetworkReply& reply) {
  return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}
