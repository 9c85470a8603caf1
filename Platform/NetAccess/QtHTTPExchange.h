#pragma once
// An exchange over a QNetworkReply.

#include "Network/NetAccessBackend.h"

#include <QPointer>

class QNetworkReply;

class QtHTTPExchange : public HTTPExchange {
public:
  QtHTTPExchange(QNetworkReply* reply, Handlers handlers);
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
};
