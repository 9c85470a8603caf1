#include "DescendantReaper.h"
#include "TestEnvironment.h"

#include "Foundation/DebugCheck.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace TestEnvironment {

static std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> list;
  return list;
}

void registerPerTestReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

bool waitInRealTime(const std::function<bool()>& predicate, double seconds) {
  RunLoop::main().beginExternalWork();
  const bool met = RunLoop::main().runUntil(predicate, seconds);
  RunLoop::main().endExternalWork();
  return met;
}

bool waitUntilNoWorkIsOut(double seconds) {
  auto& loop = RunLoop::main();
  return loop.runUntil(
      [&loop] {
        // A worker queues its answer before it stops counting its work: the count first, then the queue.
        const bool counted = loop.externalWork() > 0;
        return !loop.runPending() && !counted;
      },
      seconds);
}

int threadsNamed(const QByteArray& prefix) {
  int count = 0;
  for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
    if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith(prefix)) ++count;
  }
  return count;
}

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

QDateTime startDate() { return QDateTime(QDate(2026, 3, 2), QTime(14, 5, 0)); }

}  // namespace TestEnvironment

namespace {

class PerTestReset : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    RunLoop::main().reset();
    RunLoop::main().useVirtualClock(TestEnvironment::startDate());
    NotificationCenter::defaultCenter().removeAllObservers();
    for (auto& reset : TestEnvironment::resets()) reset();
  }
};

}  // namespace

int main(int argc, char** argv) {
  DescendantReaper::superviseTheRest(argc, argv);
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  // The web engine refuses to start as root with its sandbox on.
  if (geteuid() == 0) qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // Broken platform contracts end the case that broke them. Death tests start the binary afresh rather than
  // fork a process that already runs Qt's threads.
  DebugCheck::setFatal(true);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestReset);
  RunLoop::main().useVirtualClock(TestEnvironment::startDate());
  const int result = RUN_ALL_TESTS();
  // Background downloads a case started may still be waiting on a server that is gone; the process ends here,
  // as a phone process is ended, instead of waiting for their time-outs in static teardown. The web engine's
  // helper processes it leaves are ended by the process that supervises this one (DescendantReaper).
  std::fflush(nullptr);
  std::_Exit(result);
}
