#include "QtHTTPExchange.h"

#include <QNetworkReply>

QtHTTPExchange::QtHTTPExchange(QNetworkReply* reply, Handlers handlers) : reply_(reply) {
  if (handlers.headersArrived)
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, std::move(handlers.headersArrived));
  if (handlers.progress) QObject::connect(reply, &QNetworkReply::downloadProgress, reply, std::move(handlers.progress));
  if (handlers.finished) QObject::connect(reply, &QNetworkReply::finished, reply, std::move(handlers.finished));
}

QtHTTPExchange::~QtHTTPExchange() {
  if (!reply_) return;
  disconnectHandlers();
  reply_->deleteLater();
}

void QtHTTPExchange::abort() {
  // Aborting emits finished, whose handler may delete this exchange: nothing of it is touched afterwards.
  QNetworkReply* reply = reply_;
  if (reply) reply->abort();
}

void QtHTTPExchange::disconnectHandlers() {
  if (reply_) QObject::disconnect(reply_, nullptr, nullptr, nullptr);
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
