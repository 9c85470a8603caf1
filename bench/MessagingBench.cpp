// 1,000 texts from one messaging client to another through the in-process hub, each stored by both clients'
// stores, next to two bare QWebSocket peers relayed by a bare QWebSocketServer in the same run.
// The kit pays what the bare relay does not: a request and its answer per text, JSON written and read at every
// end with the hub's frame checked field by field, a SQLite write per text in each client's store and the
// notification of each received text. A round ends once every text is answered, received, posted and in both
// stores (docs/MessagingHub.md, "What a message costs", has the figures).
// A third row is a floor under the kit's round: the bare relay that also answers each text to its sender, each
// peer writing a row per text through the kit's store writer, with no JSON, check or notification; a fourth, those
// rows alone. Target: the kit's round within 1.5x the floor. Those rows alone take about three bare relays here, so
// no client that stores its messages can come within 2x of the bare relay.

#include "AccountStore.h"
#include "BareRelay.h"
#include "BareRowWriter.h"
#include "DevServer.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Kits/MessagingKit.h"

#include <QTemporaryDir>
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
  BareRelay relay;
  if (!relay.isOpen()) {
    state.SkipWithError("no relay");
    return;
  }
  int received = 0;
  QObject::connect(&relay.second, &QWebSocket::textMessageReceived, [&](const QString&) { ++received; });
  QObject::connect(relay.fromFirst(), &QWebSocket::textMessageReceived,
                   [&](const QString& text) { relay.toSecond()->sendTextMessage(text); });
  for (auto _ : state) {
    received = 0;
    for (int i = 0; i < kTexts; ++i) relay.first.sendTextMessage(QStringLiteral("第%1条").arg(i));
    if (!RunLoop::main().runUntil([&] { return received == kTexts; }, 60.0)) state.SkipWithError("lost texts");
  }
}
BENCHMARK(BM_BareWebSocketRelay)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareRelayWithAnswersAndRows(benchmark::State& state) {
  QTemporaryDir folder;
  BareRowWriter sentRows(folder.path() + "/a.sqlite");
  BareRowWriter receivedRows(folder.path() + "/b.sqlite");
  BareRelay relay;
  if (!relay.isOpen()) {
    state.SkipWithError("no relay");
    return;
  }
  int received = 0;
  int answered = 0;
  QObject::connect(&relay.second, &QWebSocket::textMessageReceived, [&](const QString& text) {
    receivedRows.add(text.toUtf8());
    if (++received == kTexts) receivedRows.hand();
  });
  QObject::connect(&relay.first, &QWebSocket::textMessageReceived, [&](const QString&) { ++answered; });
  qint64 lastId = 0;
  QObject::connect(relay.fromFirst(), &QWebSocket::textMessageReceived, [&](const QString& text) {
    relay.toSecond()->sendTextMessage(text);
    relay.fromFirst()->sendTextMessage(QString::number(++lastId));
  });
  for (auto _ : state) {
    received = 0;
    answered = 0;
    for (int i = 0; i < kTexts; ++i) {
      const QString text = QStringLiteral("第%1条").arg(i);
      relay.first.sendTextMessage(text);
      sentRows.add(text.toUtf8());
    }
    sentRows.hand();
    if (!RunLoop::main().runUntil([&] { return received == kTexts && answered == kTexts; }, 60.0)) {
      state.SkipWithError("lost texts");
      break;
    }
    sentRows.flush();
    receivedRows.flush();
  }
}
BENCHMARK(BM_BareRelayWithAnswersAndRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rows of that floor alone, with no socket: what SQLite takes for them on this machine.
void BM_BareStoreRows(benchmark::State& state) {
  QTemporaryDir folder;
  BareRowWriter sentRows(folder.path() + "/a.sqlite");
  BareRowWriter receivedRows(folder.path() + "/b.sqlite");
  for (auto _ : state) {
    for (int i = 0; i < kTexts; ++i) {
      const QByteArray text = QStringLiteral("第%1条").arg(i).toUtf8();
      sentRows.add(text);
      receivedRows.add(text);
    }
    sentRows.hand();
    receivedRows.hand();
    sentRows.flush();
    receivedRows.flush();
  }
}
BENCHMARK(BM_BareStoreRows)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
