#include "NetAccessLoader.h"

#include "NetAccessBackend.h"

#include "Foundation/DebugCheck.h"
#include "Foundation/PluginLoader.h"
#include "Foundation/RunLoop.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace {

struct NetAccessState {
  std::once_flag opening;
  std::atomic<bool> tried{false};
  std::atomic<NetAccessBackend*> backend{nullptr};
  const char* modulePath = nullptr;
  // Main thread only.
  std::deque<NetAccessLoader::Start> waiting;
  bool openingInBackground = false;
  std::thread opener;

  // A process that ends while the plugin opens waits for it, so that its libraries' constructors do not run
  // beside the destructors of the program's.
  ~NetAccessState() { joinOpener(); }
  void joinOpener() {
    if (opener.joinable()) opener.join();
  }
};

NetAccessState& netAccess() {
  static NetAccessState state;
  return state;
}

NetAccessBackend* openPlugin() {
  const NetAccessState& state = netAccess();
  const QString built = QString::fromUtf8(state.modulePath ? state.modulePath : VORLA_NET_ACCESS_PLUGIN_BUILT);
  auto entry = reinterpret_cast<NetAccessEntry>(PluginLoader::resolveEntry(
      QStringLiteral(VORLA_NET_ACCESS_PLUGIN_NAME), built, kNetAccessEntry, "network access"));
  return entry ? entry() : nullptr;
}

void startWaiting() {
  NetAccessState& state = netAccess();
  while (!state.waiting.empty()) {
    NetAccessLoader::Start start = std::move(state.waiting.front());
    state.waiting.pop_front();
    start(state.backend.load());
    RunLoop::main().endExternalWork();
  }
}

void openInBackground() {
  NetAccessState& state = netAccess();
  if (state.openingInBackground) return;
  state.openingInBackground = true;
  state.opener = std::thread([] {
    NetAccessLoader::backend();
    // A Qt event rather than a run-loop post: a test's reset of the loop must not drop the waiting requests.
    if (auto* application = QCoreApplication::instance()) {
      QMetaObject::invokeMethod(application, [] { startWaiting(); }, Qt::QueuedConnection);
    } else {
      RunLoop::main().post(&startWaiting);
    }
  });
  // The application object the thread posts to is destroyed only after the thread has ended.
  if (QCoreApplication::instance()) qAddPostRoutine([] { netAccess().joinOpener(); });
}

}  // namespace

NetAccessBackend* NetAccessLoader::backend() {
  NetAccessState& state = netAccess();
  std::call_once(state.opening, [&state] {
    state.backend.store(openPlugin());
    state.tried.store(true);
  });
  return state.backend.load();
}

NetAccessBackend* NetAccessLoader::openedBackend() {
  const NetAccessState& state = netAccess();
  return state.tried.load() ? state.backend.load() : nullptr;
}

bool NetAccessLoader::isLoaded() { return openedBackend() != nullptr; }

void NetAccessLoader::whenOpen(Start start) {
  VL_DCHECK_MAIN_THREAD();
  NetAccessState& state = netAccess();
  if (state.tried.load() && state.waiting.empty()) {
    start(state.backend.load());
    return;
  }
  RunLoop::main().beginExternalWork();
  state.waiting.push_back(std::move(start));
  openInBackground();
}

void NetAccessLoader::useModulePath(const char* path) { netAccess().modulePath = path; }
