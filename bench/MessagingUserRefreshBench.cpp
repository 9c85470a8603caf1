// What a flood of "user changed" events from the hub costs the main thread: each iteration is one run of 30,000
// events (one user shown on screen renaming itself, among 1,000 other users nobody shows) and the turn that asks
// for the changed users (answered at once). The peer is what a Qt developer would write: a QSet of pending ids drained by a
// zero-time QTimer, which the event loop then runs. Items per second are the events taken.
// Target: within a small factor of the peer; whatever the flood, one question per user.

#include "Foundation/RunLoop.h"
#include "Kits/MessagingUserRefresh.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringList>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int kEvents = 30000;

QStringList floodIds() {
  QStringList ids;
  ids.reserve(kEvents);
  for (int event = 0; event < kEvents; ++event)
    ids.append(event % 2 ? QStringLiteral("13800") : QString::number(200000 + event % 1000));
  return ids;
}

void BM_MessagingUserRefreshRenameFlood(benchmark::State& state) {
  const QStringList ids = floodIds();
  qint64 asked = 0;
  const QSet<QString> shown{QStringLiteral("13800")};
  MessagingUserRefresh refresh([&shown](const QString& userId) { return shown.contains(userId); },
                               [&asked](const QString&, std::function<void()> answered) {
                                 ++asked;
                                 answered();
                               });
  for (auto _ : state) {
    for (const QString& id : ids) refresh.changed(id);
    RunLoop::main().runFor(0.001);  // the turn that asks
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
  state.counters["asked"] = double(asked) / double(state.iterations());
}
BENCHMARK(BM_MessagingUserRefreshRenameFlood)->Unit(benchmark::kMillisecond);

void BM_BareQtRenameFlood(benchmark::State& state) {
  const QStringList ids = floodIds();
  qint64 asked = 0;
  const QSet<QString> shown{QStringLiteral("13800")};
  QSet<QString> pending;
  QTimer drain;
  drain.setSingleShot(true);
  drain.setInterval(0);
  QObject::connect(&drain, &QTimer::timeout, [&] {
    asked += pending.size();
    pending.clear();
  });
  for (auto _ : state) {
    for (const QString& id : ids) {
      if (!shown.contains(id) || pending.contains(id)) continue;
      pending.insert(id);
      if (!drain.isActive()) drain.start();
    }
    while (!pending.isEmpty()) QCoreApplication::processEvents();
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
  state.counters["asked"] = double(asked) / double(state.iterations());
}
BENCHMARK(BM_BareQtRenameFlood)->Unit(benchmark::kMillisecond);

}  // namespace
