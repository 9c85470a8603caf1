#pragma once
// An exchange over a QNetworkReply.

#include "Network/NetAccessBackend.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

class QtHTTPExchange : public HTTPExchange {
public:
  // `reply` is one of `manager`'s, which asks for its credentials.
  QtHTTPExchange(QNetworkAccessManager* manager, QNetworkReply* reply, Handlers handlers);
  ~QtHTTPExchange() override;

  void abort() override;
  void disconnectHandlers() override;
  bool isRunning() const override;
  bool isFinished() const override;
  int error() const override;
  QString errorString() const override;
  QUrl url() const override;
  QUrl requestURL() const override;
  std::optional<int> statusCode() const override;
  HTTPHeaderPairs rawHeaderPairs() const override;
  QByteArray readAll() override;

private:
  // The access manager owns its replies: one it deleted is gone here too.
  QPointer<QNetworkReply> reply_;
  // The handlers' connections.
  QList<QMetaObject::Connection> handlers_;
};
