// 1,000 texts from one messaging client to another through the in-process hub, each stored by both clients'
// stores, next to two bare QWebSocket peers relayed by a bare QWebSocketServer in the same run.
// The kit pays what the bare relay does not: a request and its answer per text, JSON written and read at every
// end with the hub's frame checked field by field, a SQLite write per text in each client's store and the
// notification of each received text. A round ends once every text is answered, received, posted and in both
// stores (docs/MessagingHub.md, "What a message costs", has the figures).

#include "AccountStore.h"
#include "DevServer.h"
#include "Foundation/NotificationCenter.h"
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
  // The application listens to every received message, as its chat screens do.
  int dispatched = 0;
  const Subscription listening = NotificationCenter::defaultCenter().addObserverForName(
      MessagingKit::dispatchMessageNotification, &receiver, [&](const Notification&) { ++dispatched; });
  if (!connect(sender, 1105) || !connect(receiver, 1106)) {
    state.SkipWithError("no connection to the hub");
    return;
  }
  int unread = 0;
  for (auto _ : state) {
    counter->count = 0;
    dispatched = 0;
    int sent = 0;
    for (int i = 0; i < kTexts; ++i)
      sender.sendTextMessage(1, "1106", QStringLiteral("第%1条").arg(i), [&](qint64) { ++sent; }, {});
    const bool relayed = RunLoop::main().runUntil(
        [&] { return counter->count == kTexts && dispatched == kTexts && sent == kTexts; }, 60.0);
    // Every text is in both stores: the reads wait for the stores' writers.
    unread += kTexts;
    const bool stored = sender.getLatestMessages(1, "1106", 1).size() == 1 && receiver.getUnreadCount(1, "1105") == unread;
    if (!relayed || !stored) state.SkipWithError("lost texts");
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
