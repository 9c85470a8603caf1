/*
 * Connects two clients to a local server strictly one after the other, so the order of the
 * accepted sockets tells which client each belongs to.
 */
#include "BareRelay.h"

#include "Foundation/RunLoop.h"

BareRelay::BareRelay() : server_(QStringLiteral("relay"), QWebSocketServer::NonSecureMode) {
  server_.listen(QHostAddress::LocalHost);
  QObject::connect(&server_, &QWebSocketServer::newConnection, [this] {
    while (server_.hasPendingConnections()) accepted_.push_back(server_.nextPendingConnection());
  });
  open(first, 1);
  open(second, 2);
}

BareRelay::~BareRelay() {
  for (QWebSocket* socket : accepted_) socket->deleteLater();
}

// accepted is the total expected once this client is in: 1, then 2.
void BareRelay::open(QWebSocket& socket, std::size_t accepted) {
  socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1").arg(server_.serverPort())));
  RunLoop::main().runUntil([&] { return accepted_.size() == accepted; }, 10.0);
}
