#include "DevServerFixture.h"

#include "HTTPClientTestAPI.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

namespace {

constexpr double kRunSeconds = 3600.0;
constexpr int kRunConnections = 1 << 20;

DevServer*& instance() {
  static DevServer* server = nullptr;
  return server;
}

// Stopped while the application object still exists: the server thread needs it.
void stopShared() {
  delete instance();
  instance() = nullptr;
}

const bool registered = [] {
  TestEnvironment::registerPerTestReset([] {
    // A request left in flight by the previous case must not call into this one.
    HTTPClientTestAPI::abandonRunningRequests();
    if (instance()) instance()->reset();
  });
  return true;
}();

}  // namespace

namespace TestServer {

DevServer& shared() {
  if (!instance()) {
    instance() = new DevServer(DevServer::Scripting::On);
    // The clients of a test binary keep their connections for its run, read only while a case runs: neither
    // their number nor the time between two cases is a client's misuse here.
    instance()->setIdleTimeout(kRunSeconds);
    instance()->setConnectionLimit(kRunConnections);
    if (!instance()->start()) ADD_FAILURE() << "the DevServer could not listen on a loopback port";
    qAddPostRoutine(stopShared);
  }
  return *instance();
}

}  // namespace TestServer
