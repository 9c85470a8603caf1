/*
 * Starts HTTP exchanges on one QNetworkAccessManager that it owns; the destructor queues the
 * manager's deletion instead of deleting it directly.
 */
#pragma once
// A connection pool over a QNetworkAccessManager.

#include "Network/NetAccessBackend.h"

class QNetworkAccessManager;

class QtHTTPAccess : public HTTPAccess {
public:
  QtHTTPAccess();
  ~QtHTTPAccess() override;

  std::unique_ptr<HTTPExchange> start(const HTTPExchangeRequest& request, HTTPExchange::Handlers handlers) override;

private:
  QNetworkAccessManager* manager_;
};
