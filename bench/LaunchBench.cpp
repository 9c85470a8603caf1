// Launch to the first rendered frame of the root screen, headless, against the in-process content server, next
// to a bare Qt program that starts and draws one line of Chinese text. Both run as fresh processes, so the time
// includes loading the program and its libraries. Each run also reports the process's peak resident set (the
// kernel's high-water mark, taken when the process is reaped), which for the launch is the first frame's: the
// program ends right after drawing it. The start-up server probe's wait is measured on its own
// (BM_LaunchServerProbe) so that it can be taken off the launch time. Three launches are measured: the very first
// (a new sandbox: the first-use guide), a later one with nobody logged in, and a later one with the sample account
// logged in and its kits set up (the sandbox signed in through the program's own login, `--sign-in`). Each row
// reports its peak and the bare program's, and its times against the bare program's, launched by turns with it: to
// the first frame (the moment the program prints its first line, which both print right after drawing) and to the
// end of the process (ours then ends the application as the phone does, writing its session archives).

#include "DevServer.h"
#include "Shell/ServerProbe.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <algorithm>
#include <unistd.h>
#include <vector>

extern char** environ;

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
  double peakMiB = 0.0;
  double firstLineMs = 0.0;
  double wholeMs = 0.0;
};

std::vector<char*> pointersTo(std::vector<QByteArray>& strings) {
  std::vector<char*> pointers;
  for (QByteArray& string : strings) pointers.push_back(string.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Reads the child's standard output until it closes or a minute passes; notes when the first line was complete.
QByteArray readOutput(int fd, pid_t child, const QElapsedTimer& sinceSpawn, double& firstLineMs) {
  QByteArray output;
  char buffer[4096];
  pollfd watched{fd, POLLIN, 0};
  for (;;) {
    const int ready = poll(&watched, 1, 60000);
    if (ready == 0) {
      kill(child, SIGKILL);
      break;
    }
    if (ready < 0 && errno == EINTR) continue;
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count > 0) {
      output.append(buffer, count);
      if (firstLineMs <= 0.0 && output.contains('\n')) firstLineMs = sinceSpawn.nsecsElapsed() / 1e6;
    } else if (count == 0 || errno != EINTR) {
      break;
    }
  }
  return output;
}

// Started by hand rather than with QProcess, through GNU time: the peak resident set that wait4 reports for a
// child of ours also counts the pages it shared with this process before its exec, while time's own child starts
// from time's small image, so its figure is the program's alone.
// `input`, when given, is the child's standard input.
Run runProgram(const QString& program, const QStringList& arguments, const QByteArray& input = {}) {
  QTemporaryDir scratch;
  const QString peakFile = scratch.filePath(QStringLiteral("peak"));
  std::vector<QByteArray> argumentBytes{QByteArrayLiteral("/usr/bin/time"),
                                        QByteArrayLiteral("-f"),
                                        QByteArrayLiteral("%M"),
                                        QByteArrayLiteral("-o"),
                                        peakFile.toLocal8Bit(),
                                        program.toLocal8Bit()};
  for (const QString& argument : arguments) argumentBytes.push_back(argument.toLocal8Bit());
  std::vector<QByteArray> environmentBytes{QByteArrayLiteral("QT_QPA_PLATFORM=offscreen")};
  for (char** entry = environ; *entry; ++entry) {
    if (!QByteArray(*entry).startsWith("QT_QPA_PLATFORM=")) environmentBytes.emplace_back(*entry);
  }
  auto argv = pointersTo(argumentBytes);
  auto envp = pointersTo(environmentBytes);

  Run run;
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return run;
  int inputEnds[2];
  if (pipe2(inputEnds, O_CLOEXEC) != 0) {
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    return run;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, inputEnds[0], STDIN_FILENO);
  pid_t child = 0;
  QElapsedTimer sinceSpawn;
  sinceSpawn.start();
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  close(inputEnds[0]);
  // A few bytes: they fit in the pipe, so writing cannot wait on the child.
  if (spawned == 0 && !input.isEmpty() && write(inputEnds[1], input.constData(), input.size()) < 0) kill(child, SIGKILL);
  close(inputEnds[1]);
  if (spawned != 0) {
    close(pipeEnds[0]);
    return run;
  }
  run.output = QString::fromUtf8(readOutput(pipeEnds[0], child, sinceSpawn, run.firstLineMs));
  close(pipeEnds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
  run.wholeMs = sinceSpawn.nsecsElapsed() / 1e6;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  QFile peak(peakFile);
  if (peak.open(QIODevice::ReadOnly)) run.peakMiB = peak.readAll().trimmed().toDouble() / 1024.0;
  return run;
}

Run runBare() { return runProgram(QStringLiteral(VORLA_BARE_TEXT_PROGRAM), {}); }

void BM_BareQtChineseLine(benchmark::State& state) {
  double peakMiB = 0.0;
  for (auto _ : state) {
    const Run run = runBare();
    if (!run.ok || !run.output.contains(QLatin1String("drawn 1"))) state.SkipWithError("the bare program failed");
    peakMiB = std::max(peakMiB, run.peakMiB);
  }
  state.counters["peak_MiB"] = peakMiB;
}
BENCHMARK(BM_BareQtChineseLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

#ifdef VORLA_PROGRAM
QStringList launchArguments(const QTemporaryDir& sandbox, const QString& ending) {
  return {QStringLiteral("--sandbox"), sandbox.path(), QStringLiteral("--server-root"), launchServer().rootUrl(),
          ending};
}

Run launchToFirstFrame(const QTemporaryDir& sandbox) {
  return runProgram(QStringLiteral(VORLA_PROGRAM), launchArguments(sandbox, QStringLiteral("--first-frame")));
}

// The launches of one row: the highest peak and the times of each.
struct Launches {
  double peakMiB = 0.0;
  std::vector<double> firstFrameMs;
  std::vector<double> wholeMs;

  void add(const Run& run) {
    peakMiB = std::max(peakMiB, run.peakMiB);
    firstFrameMs.push_back(run.firstLineMs);
    wholeMs.push_back(run.wholeMs);
  }
};

double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One launch of a benchmark's loop: it must show `screen`. The bare program is launched right after it, outside
// the timing, so that both see the machine in the same state: the bare program's own time moves by a quarter from
// minute to minute, and launches of each taken in separate minutes made the ratios spread as widely.
void checkLaunch(benchmark::State& state, const Run& run, const QString& screen, Launches& launches, Launches& bare) {
  if (!run.ok) {
    state.SkipWithError("the program failed");
  } else if (!run.output.contains(screen)) {
    state.SkipWithError(qPrintable(QStringLiteral("not %1: %2").arg(screen, run.output.trimmed())));
  }
  launches.add(run);
  state.PauseTiming();
  bare.add(runBare());
  state.ResumeTiming();
}

// The highest peaks and the median times of the launches against those of the bare program.
void reportAgainstBare(benchmark::State& state, const Launches& launches, const Launches& bare) {
  state.counters["peak_MiB"] = launches.peakMiB;
  state.counters["bare_peak_MiB"] = bare.peakMiB;
  state.counters["peak_vs_bare"] = bare.peakMiB > 0.0 ? launches.peakMiB / bare.peakMiB : 0.0;
  const double frameMs = median(launches.firstFrameMs);
  const double bareFrameMs = median(bare.firstFrameMs);
  state.counters["frame_ms"] = frameMs;
  state.counters["bare_frame_ms"] = bareFrameMs;
  state.counters["frame_vs_bare"] = bareFrameMs > 0.0 ? frameMs / bareFrameMs : 0.0;
  const double wholeMs = median(launches.wholeMs);
  const double bareWholeMs = median(bare.wholeMs);
  state.counters["whole_ms"] = wholeMs;
  state.counters["bare_whole_ms"] = bareWholeMs;
  state.counters["whole_vs_bare"] = bareWholeMs > 0.0 ? wholeMs / bareWholeMs : 0.0;
}

// The very first launch: a new sandbox each time, so the first-use guide.
void BM_LaunchFirstUseGuide(benchmark::State& state) {
  Launches launches;
  Launches bare;
  for (auto _ : state) {
    state.PauseTiming();
    auto sandbox = std::make_unique<QTemporaryDir>();
    state.ResumeTiming();
    checkLaunch(state, launchToFirstFrame(*sandbox), QStringLiteral("VLUserGuideViewController"), launches, bare);
    state.PauseTiming();
    sandbox.reset();
    state.ResumeTiming();
  }
  reportAgainstBare(state, launches, bare);
}
BENCHMARK(BM_LaunchFirstUseGuide)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_LaunchToRootFirstFrame(benchmark::State& state) {
  QTemporaryDir sandbox;
  // The very first launch shows the first-use guide; every later one the root screen.
  launchToFirstFrame(sandbox);
  Launches launches;
  Launches bare;
  for (auto _ : state) {
    checkLaunch(state, launchToFirstFrame(sandbox), QStringLiteral("rootViewController"), launches, bare);
  }
  reportAgainstBare(state, launches, bare);
}
BENCHMARK(BM_LaunchToRootFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// A later launch with the sample account logged in: the login file, the session archives, the community session
// and the messaging store are what the program's own login left, and the recommend page's cache is filled.
void BM_LaunchLoggedInToRootFirstFrame(benchmark::State& state) {
  QTemporaryDir sandbox;
  launchToFirstFrame(sandbox);
  const Run signIn = runProgram(QStringLiteral(VORLA_PROGRAM),
                                {QStringLiteral("--sandbox"), sandbox.path(), QStringLiteral("--server-root"),
                                 launchServer().rootUrl(), QStringLiteral("--sign-in"), QStringLiteral("13800138000")},
                                QByteArrayLiteral("vorla123\n"));
  if (!signIn.ok) {
    state.SkipWithError("the sample account could not sign in");
    return;
  }
  Launches launches;
  Launches bare;
  for (auto _ : state) {
    checkLaunch(state, launchToFirstFrame(sandbox), QStringLiteral("rootViewController"), launches, bare);
  }
  reportAgainstBare(state, launches, bare);
}
BENCHMARK(BM_LaunchLoggedInToRootFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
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
