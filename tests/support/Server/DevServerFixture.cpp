#include "DevServerFixture.h"

#include "HTTPClientTestAPI.h"
#include "TestEnvironment.h"

#include <QCoreApplication>

namespace {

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
    if (!instance()->start()) ADD_FAILURE() << "the DevServer could not listen on a loopback port";
    qAddPostRoutine(stopShared);
  }
  return *instance();
}

}  // namespace TestServer
