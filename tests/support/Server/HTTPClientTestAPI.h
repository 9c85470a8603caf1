#pragma once
// The test harness's access to the HTTP client's requests in flight.

#include "Network/HTTPClient.h"

class HTTPClientTestAPI {
public:
  static void abandonRunningRequests() { HTTPClient::abandonRunningRequests(); }
  static QList<QUrl> runningRequestURLs() { return HTTPClient::runningRequestURLs(); }
};
