#include "Network/HTTPClient.h"

#include <gtest/gtest.h>
#include <thread>

// Replies, time-outs and callbacks live on the main run loop: a request sent from a background thread is caught
// at the call.
TEST(HTTPClientDeathTest, RequestsFromAnotherThreadAreRefused) {
  auto sendElsewhere = [] {
    std::thread([] {
      HTTPClient::manager()->GET(QStringLiteral("http://127.0.0.1:9/ping"), std::nullopt, nullptr, nullptr);
    }).join();
  };
  EXPECT_DEATH(sendElsewhere(), "HTTPClient\\.cpp:[0-9]+: check failed: called on the main thread");
}
