#include "DevServerConnections.h"

#include <QTcpSocket>
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>
#include <unistd.h>

DevServerConnections::DevServerConnections(Clock clock, double idleSeconds, int maxConnections, QObject* parent)
    : QTcpServer(parent), clock_(std::move(clock)), idleSeconds_(idleSeconds), maxConnections_(maxConnections) {
  sweeper_.setInterval(int(kSweepSeconds * 1000));
  connect(&sweeper_, &QTimer::timeout, this, [this] { sweep(); });
  sweeper_.start();
  connect(this, &QTcpServer::acceptError, this, [this] {
    QTimer::singleShot(1000, this, [this] { resumeAccepting(); });
  });
}

void DevServerConnections::incomingConnection(qintptr handle) {
  if (int(tracked_.size()) >= maxConnections_) forgetClosed();
  if (int(tracked_.size()) >= maxConnections_) {
    ::close(int(handle));
    return;
  }
  auto* socket = new QTcpSocket(this);
  if (!socket->setSocketDescriptor(handle)) {
    delete socket;
    ::close(int(handle));
    return;
  }
  track(socket);
  addPendingConnection(socket);
}

void DevServerConnections::track(QTcpSocket* socket) {
  tracked_[socket] = {socket, clock_() + idleSeconds_};
  connect(socket, &QTcpSocket::readyRead, this, [this, socket] { touch(socket); });
  connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { touch(socket); });
  connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
  connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
}

void DevServerConnections::touch(QTcpSocket* socket) {
  const auto found = tracked_.find(socket);
  if (found == tracked_.end()) return;
  found->second.deadline = std::max(found->second.deadline, clock_() + idleSeconds_);
}

void DevServerConnections::forget(QTcpSocket* socket) { tracked_.erase(socket); }

void DevServerConnections::forgetClosed() {
  for (auto it = tracked_.begin(); it != tracked_.end();) {
    const QTcpSocket* socket = it->second.socket;
    it = !socket || socket->state() == QAbstractSocket::UnconnectedState ? tracked_.erase(it) : std::next(it);
  }
}

void DevServerConnections::upgrading(QTcpSocket* socket, double seconds) {
  const auto found = tracked_.find(socket);
  if (found != tracked_.end()) found->second.deadline = clock_() + seconds;
}

void DevServerConnections::handedOver(const QHostAddress& peer, quint16 port) {
  for (auto it = tracked_.begin(); it != tracked_.end(); ++it) {
    const QTcpSocket* socket = it->second.socket;
    if (socket && socket->peerPort() == port && socket->peerAddress() == peer) {
      tracked_.erase(it);
      return;
    }
  }
}

void DevServerConnections::sweep() {
  forgetClosed();
  const double now = clock_();
  std::vector<std::pair<QTcpSocket*, QPointer<QTcpSocket>>> expired;
  for (const auto& [socket, tracked] : tracked_) {
    if (tracked.deadline <= now) expired.emplace_back(socket, tracked.socket);
  }
  for (const auto& [key, socket] : expired) {
    tracked_.erase(key);
    if (socket) socket->abort();
  }
}
