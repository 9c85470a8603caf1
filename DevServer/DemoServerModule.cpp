// The module's side of DemoServer.h: the whole content server behind its one entry.

#include "DemoServer.h"
#include "DevServer.h"

namespace {

class StartedDemoServer : public DemoServer {
public:
  explicit StartedDemoServer(DevServer::Scripting scripting) : server_(scripting) {}
  QString rootUrl() const override { return server_.rootUrl(); }
  bool start() { return server_.start(); }

private:
  DevServer server_;
};

}  // namespace

extern "C" Q_DECL_EXPORT DemoServer* vorlaStartDemoServer(bool scripting) {
  auto* server = new StartedDemoServer(scripting ? DevServer::Scripting::On : DevServer::Scripting::Off);
  if (server->start()) return server;
  delete server;
  return nullptr;
}
