// The module's side of DemoServer.h: the whole content server behind its one entry.

#include "DemoServer.h"
#include "DevServer.h"

namespace {

class StartedDemoServer : public DemoServer {
public:
  QString rootUrl() const override { return server_.rootUrl(); }
  bool start() { return server_.start(); }

private:
  DevServer server_;
};

}  // namespace

extern "C" Q_DECL_EXPORT DemoServer* vorlaStartDemoServer() {
  auto* server = new StartedDemoServer;
  if (server->start()) return server;
  delete server;
  return nullptr;
}
