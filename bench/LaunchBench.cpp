// Launch to the first rendered frame of the root screen, headless, against the in-process content server, next
// to a bare Qt program that starts and draws one line of Chinese text. Both run as fresh processes, so the time
// includes loading the program and its libraries. The start-up server probe's wait is measured on its own
// (BM_LaunchServerProbe) so that it can be taken off the launch time.

#include "DevServer.h"
#include "Shell/ServerProbe.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

DevServer& launchServer() {
  static DevServer* instance = [] {
    auto* started = new DevServer;
    started->start();
    return started;
  }();
  return *instance;
}

struct Run {
  bool ok = false;
  QString output;
};

Run runProgram(const QString& program, const QStringList& arguments) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  Run run;
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  run.output = QString::fromUtf8(process.readAllStandardOutput());
  run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  return run;
}

void BM_BareQtChineseLine(benchmark::State& state) {
  for (auto _ : state) {
    const Run run = runProgram(QStringLiteral(VORLA_BARE_TEXT_PROGRAM), {});
    if (!run.ok || !run.output.contains(QLatin1String("drawn 1"))) state.SkipWithError("the bare program failed");
  }
}
BENCHMARK(BM_BareQtChineseLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

#ifdef VORLA_PROGRAM
void BM_LaunchToRootFirstFrame(benchmark::State& state) {
  QTemporaryDir sandbox;
  const QStringList arguments = {QStringLiteral("--sandbox"), sandbox.path(), QStringLiteral("--server-root"),
                                 launchServer().rootUrl(), QStringLiteral("--first-frame")};
  // The very first launch shows the first-use guide; every later one the root screen.
  runProgram(QStringLiteral(VORLA_PROGRAM), arguments);
  for (auto _ : state) {
    const Run run = runProgram(QStringLiteral(VORLA_PROGRAM), arguments);
    if (!run.ok) {
      state.SkipWithError("the program failed");
    } else if (!run.output.contains(QLatin1String("rootViewController"))) {
      state.SkipWithError(qPrintable(QStringLiteral("not the root screen: ") + run.output.trimmed()));
    }
  }
}
BENCHMARK(BM_LaunchToRootFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
#endif

// The wait the launch spends on its server probe, against the same local server.
void BM_LaunchServerProbe(benchmark::State& state) {
  const QString url = launchServer().baseUrl() + QStringLiteral("/recommend/getRecommendPage");
  for (auto _ : state) {
    if (!ServerProbe::answers(url)) state.SkipWithError("no answer");
  }
}
BENCHMARK(BM_LaunchServerProbe)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
