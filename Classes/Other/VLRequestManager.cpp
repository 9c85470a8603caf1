/*
 * Configures one HTTP client inside a static's initialiser, on the first call, and returns that
 * same client afterwards.
 */
#include "VLRequestManager.h"

const std::shared_ptr<HTTPClient>& VLRequestManager::shared() {
  static const std::shared_ptr<HTTPClient> manager = [] {
    auto client = HTTPClient::manager();
    client->setRequestSerialization(HTTPClient::RequestSerialization::Form);
    client->setResponseSerialization(HTTPClient::ResponseSerialization::Raw);
    return client;
  }();
  return manager;
}
