#include "QtHTTPExchange.h"

#include <QAuthenticator>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <utility>

QtHTTPExchange::QtHTTPExchange(QNetworkAccessManager* manager, QNetworkReply* reply, Handlers handlers)
    : reply_(reply) {
  if (handlers.headersArrived)
    handlers_.append(QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, std::move(handlers.headersArrived)));
  if (handlers.progress)
    handlers_.append(QObject::connect(reply, &QNetworkReply::downloadProgress, reply, std::move(handlers.progress)));
  if (handlers.finished)
    handlers_.append(QObject::connect(reply, &QNetworkReply::finished, reply, std::move(handlers.finished)));
  if (handlers.authenticationRequired) {
    handlers_.append(QObject::connect(
        manager, &QNetworkAccessManager::authenticationRequired, reply,
        [reply, asked = std::move(handlers.authenticationRequired)](QNetworkReply* asking, QAuthenticator* authenticator) {
          if (asking == reply) asked(authenticator->realm());
        }));
  }
}

QtHTTPExchange::~QtHTTPExchange() {
  if (!reply_) return;
  disconnectHandlers();
  // As the pool's own deletion: a deferred deletion waits for the event loop that was running when it was asked
  // for to return, which a loop that waits inside a task never does; a queued call runs at the next turn.
  QNetworkReply* reply = reply_;
  QMetaObject::invokeMethod(reply, [reply] { delete reply; }, Qt::QueuedConnection);
}

void QtHTTPExchange::abort() {
  // Aborting emits finished, whose handler may delete this exchange: nothing of it is touched afterwards.
  QNetworkReply* reply = reply_;
  if (reply) reply->abort();
}

// Ours alone: the reply's own connections to the pool's thread carry its abort and must stay.
void QtHTTPExchange::disconnectHandlers() {
  for (const QMetaObject::Connection& handler : std::exchange(handlers_, {})) QObject::disconnect(handler);
}

bool QtHTTPExchange::isRunning() const { return reply_ && reply_->isRunning(); }

bool QtHTTPExchange::isFinished() const { return !reply_ || reply_->isFinished(); }

int QtHTTPExchange::error() const {
  return reply_ ? int(reply_->error()) : int(QNetworkReply::OperationCanceledError);
}

QString QtHTTPExchange::errorString() const { return reply_ ? reply_->errorString() : QString(); }

QUrl QtHTTPExchange::url() const { return reply_ ? reply_->url() : QUrl(); }

QUrl QtHTTPExchange::requestURL() const { return reply_ ? reply_->request().url() : QUrl(); }

std::optional<int> QtHTTPExchange::statusCode() const {
  if (!reply_) return std::nullopt;
  const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (!status.isValid()) return std::nullopt;
  return status.toInt();
}

HTTPHeaderPairs QtHTTPExchange::rawHeaderPairs() const {
  return reply_ ? HTTPHeaderPairs(reply_->rawHeaderPairs()) : HTTPHeaderPairs();
}

QByteArray QtHTTPExchange::readAll() { return reply_ ? reply_->readAll() : QByteArray(); }
