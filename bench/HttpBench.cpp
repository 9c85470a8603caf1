// HTTP round trips against the in-process content httpServer, as the application makes them.

#include "DevServer.h"
#include "Foundation/RunLoop.h"
#include "Network/HTTPClient.h"
#include "Network/SynchronousRequest.h"

#include <benchmark/benchmark.h>

namespace {

DevServer& httpServer() {
  static DevServer* instance = [] {
    auto* started = new DevServer;
    started->start();
    return started;
  }();
  return *instance;
}

// A new client per call and the recommend page parsed, the way the home page loads it.
void BM_HttpGetJson(benchmark::State& state) {
  const QString url = httpServer().baseUrl() + "/recommend/getRecommendPage";
  for (auto _ : state) {
    bool done = false;
    bool ok = false;
    HTTPClient::manager()->GET(
        url, std::nullopt, [&](const QJsonValue& object, const HTTPResponse&) { ok = done = object.isObject(); },
        [&](const NSError&, const HTTPResponse&) { done = true; });
    RunLoop::main().runUntil([&] { return done; }, 10.0);
    if (!ok) state.SkipWithError("request failed");
  }
}
BENCHMARK(BM_HttpGetJson)->Unit(benchmark::kMillisecond);

// The start-up probe: a blocking GET.
void BM_HttpSynchronousGet(benchmark::State& state) {
  const QUrl url(httpServer().baseUrl() + "/recommend/getRecommendPage");
  for (auto _ : state) {
    auto result = SynchronousRequest::sendSynchronousRequest(url, 5.0);
    if (!result.succeeded()) state.SkipWithError("request failed");
    benchmark::DoNotOptimize(result.data.size());
  }
}
BENCHMARK(BM_HttpSynchronousGet)->Unit(benchmark::kMillisecond);

}  // namespace
