#include "DevServerFixture.h"
#include "Foundation/Dispatch.h"
#include "Foundation/RunLoop.h"
#include "Network/HTTPClient.h"
#include "Network/ImageDownloader.h"
#include "Network/NSURLConnection.h"
#include "Network/NetAccessLoader.h"
#include "Network/SynchronousRequest.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

class NetAccessLoaderTestAPI {
public:
  static void useModulePath(const char* path) { NetAccessLoader::useModulePath(path); }
};

namespace {

class FailureRecorder : public NSURLConnectionDelegate {
public:
  void connectionDidFailWithError(NSURLConnection&, const NSError& failed) override { error = failed; }
  NSError error;
};

class NetAccessLoaderDeathTest : public DevServerFixture {};

// Whether every piece of outside work ends within `seconds`: a worker thread ends its count just after the answer it
// posted has been handled, so the count is waited for, not read at once.
bool nothingLeftInFlight(double seconds) {
  return RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, seconds);
}

// Requests made before the plugin is open start once a background thread opened it, in their order, on the main
// thread; one made afterwards starts at once.
void startRequestsBeforeTheOpening() {
  if (NetAccessLoader::isLoaded()) std::_Exit(2);
  TestServer::shared().setOverride(QStringLiteral("/first"), DevServerReply::json(QJsonObject{{"n", 1}}));
  int answers = 0;
  HTTPClient::manager()->GET(TestServer::shared().rootUrl() + "/first", std::nullopt,
                             [&](const QJsonValue& object, const HTTPResponse&) {
                               if (object.toObject().value("n").toInt() == 1) ++answers;
                             },
                             nullptr);
  QList<int> started;
  bool offMainThread = false;
  for (int order = 1; order <= 3; ++order) {
    NetAccessLoader::whenOpen([&, order](NetAccessBackend* backend) {
      if (backend) started.append(order);
      offMainThread |= !Dispatch::isMainThread();
    });
  }
  if (!started.isEmpty() || RunLoop::main().externalWork() < 4) std::_Exit(3);
  if (!RunLoop::main().runUntil([&] { return started.size() == 3 && answers == 1; }, 30.0)) std::_Exit(4);
  if (started != QList<int>{1, 2, 3} || offMainThread || !NetAccessLoader::isLoaded()) std::_Exit(5);
  NetAccessLoader::whenOpen([&](NetAccessBackend* backend) {
    if (backend) started.append(4);
  });
  if (started.size() != 4) std::_Exit(6);
  std::_Exit(nothingLeftInFlight(1.0) ? 0 : 7);
}

// Every kind of request fails with a connection error, after its call, when the plugin cannot be opened.
void requestWithoutThePlugin() {
  NetAccessLoaderTestAPI::useModulePath("/nonexistent/libvorla_netaccess.so");
  const QString url = TestServer::shared().rootUrl() + QStringLiteral("/anything");
  NSError clientError;
  HTTPClient::manager()->GET(url, std::nullopt, nullptr,
                             [&](const NSError& error, const HTTPResponse&) { clientError = error; });
  auto recorder = std::make_shared<FailureRecorder>();
  auto connection = NSURLConnection::connectionWithRequest(QUrl(url), recorder);
  QTemporaryDir cache;
  ImageDownloader downloader(cache.path());
  NSError imageError;
  downloader.loadImage(QUrl(url), [&](const QImage&, const NSError& error, bool) { imageError = error; });
  if (!clientError.isNull() || !recorder->error.isNull() || !imageError.isNull()) std::_Exit(2);
  const auto synchronous = SynchronousRequest::sendSynchronousRequest(QUrl(url), 5.0);
  if (!synchronous.error || synchronous.error->code() != NSURLErrorCannotConnectToHost) std::_Exit(3);
  if (!RunLoop::main().runUntil(
          [&] { return !clientError.isNull() && !recorder->error.isNull() && !imageError.isNull(); }, 30.0))
    std::_Exit(4);
  for (const NSError& error : {clientError, recorder->error, imageError}) {
    if (error.domain() != NSURLErrorDomain || error.code() != NSURLErrorCannotConnectToHost) std::_Exit(5);
  }
  if (NetAccessLoader::isLoaded() || TestServer::shared().requestCount(QStringLiteral("/anything")) != 0)
    std::_Exit(6);
  std::_Exit(nothingLeftInFlight(120.0) ? 0 : 7);
}

}  // namespace

TEST_F(NetAccessLoaderDeathTest, RequestsMadeBeforeTheOpeningStartInTheirOrderOnTheMainThread) {
  EXPECT_EXIT(startRequestsBeforeTheOpening(), ::testing::ExitedWithCode(0), "");
}

TEST_F(NetAccessLoaderDeathTest, WithoutThePluginEveryRequestFailsToConnect) {
  EXPECT_EXIT(requestWithoutThePlugin(), ::testing::ExitedWithCode(0), "network access unavailable");
}
