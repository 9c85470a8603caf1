// 1,000 texts from one messaging client to another through the in-process hub, each stored by both clients'
// stores, next to two bare QWebSocket peers relayed by a bare QWebSocketServer in the same run.
// The kit pays what the bare relay does not: a request and its answer per text, JSON written and read at every
// end with the hub's frame checked field by field, and a SQLite write per text in each client's store. On a loaded
// 8-core machine: 79-115 ms for 1,000 texts (56-63 ms of the client thread's CPU, 27% of it the store writes)
// against 3.2-3.4 ms for the bare relay (docs/MessagingHub.md, "What a message costs").

#include "AccountStore.h"
#include "DevServer.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Kits/MessagingKit.h"

#include <QTemporaryDir>
#include <QWebSocket>
#include <QWebSocketServer>
#include <benchmark/benchmark.h>

namespace {

constexpr int kTexts = 1000;

DevServer& server() {
  static DevServer* instance = [] {
    auto* started = new DevServer;
    started->start();
    return started;
  }();
  return *instance;
}

class Counter : public MessagingReceiveMessageDelegate {
public:
  void onReceived(const MessagingMessage&, int) override { ++count; }
  int count = 0;
};

bool connect(MessagingKit& kit, qint64 userId) {
  kit.connectWithToken(server().accounts()->issueToken(userId), {}, {}, {});
  return RunLoop::main().runUntil([&] { return kit.connectionStatus() == MessagingConnectionStatus::Connected; }, 10.0);
}

void BM_MessagingTextsThroughTheHub(benchmark::State& state) {
  Settings::setValue(QStringLiteral("serverRoot"), server().rootUrl());
  QTemporaryDir folder;
  MessagingKit sender(folder.path() + "/a");
  MessagingKit receiver(folder.path() + "/b");
  auto counter = std::make_shared<Counter>();
  receiver.setReceiveMessageDelegate(counter);
  if (!connect(sender, 1105) || !connect(receiver, 1106)) {
    state.SkipWithError("no connection to the hub");
    return;
  }
  for (auto _ : state) {
    counter->count = 0;
    for (int i = 0; i < kTexts; ++i) sender.sendTextMessage(1, "1106", QStringLiteral("第%1条").arg(i), {}, {});
    if (!RunLoop::main().runUntil([&] { return counter->count == kTexts; }, 60.0)) state.SkipWithError("lost texts");
  }
}
BENCHMARK(BM_MessagingTextsThroughTheHub)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareWebSocketRelay(benchmark::State& state) {
  QWebSocketServer relay(QStringLiteral("relay"), QWebSocketServer::NonSecureMode);
  relay.listen(QHostAddress::LocalHost);
  std::vector<QWebSocket*> accepted;
  QObject::connect(&relay, &QWebSocketServer::newConnection, [&] {
    while (relay.hasPendingConnections()) accepted.push_back(relay.nextPendingConnection());
  });
  QWebSocket first;
  QWebSocket second;
  int received = 0;
  QObject::connect(&second, &QWebSocket::textMessageReceived, [&](const QString&) { ++received; });
  first.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(relay.serverPort())));
  RunLoop::main().runUntil([&] { return accepted.size() == 1; }, 10.0);
  second.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(relay.serverPort())));
  RunLoop::main().runUntil([&] { return accepted.size() == 2; }, 10.0);
  QObject::connect(accepted[0], &QWebSocket::textMessageReceived,
                   [&](const QString& text) { accepted[1]->sendTextMessage(text); });
  for (auto _ : state) {
    received = 0;
    for (int i = 0; i < kTexts; ++i) first.sendTextMessage(QStringLiteral("第%1条").arg(i));
    if (!RunLoop::main().runUntil([&] { return received == kTexts; }, 60.0)) state.SkipWithError("lost texts");
  }
  for (QWebSocket* socket : accepted) socket->deleteLater();
}
BENCHMARK(BM_BareWebSocketRelay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
