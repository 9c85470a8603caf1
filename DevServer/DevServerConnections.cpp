#include "DevServerConnections.h"

#include <QTcpSocket>
#include <algorithm>
#include <limits>
#include <utility>
#include <vector>
#include <unistd.h>

DevServerConnections::DevServerConnections(Clock clock, double idleSeconds, QObject* parent)
    : QTcpServer(parent), clock_(std::move(clock)), idleSeconds_(idleSeconds) {
  sweeper_.setInterval(int(kSweepSeconds * 1000));
  connect(&sweeper_, &QTimer::timeout, this, [this] { sweep(); });
  sweeper_.start();
  connect(this, &QTcpServer::acceptError, this, [this] {
    QTimer::singleShot(1000, this, [this] { resumeAccepting(); });
  });
}

void DevServerConnections::incomingConnection(qintptr handle) {
  if (int(tracked_.size()) >= kMaxConnections) {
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
  tracked_[socket] = {socket, clock_() + idleSeconds_, false};
  connect(socket, &QTcpSocket::readyRead, this, [this, socket] { touch(socket); });
  connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { touch(socket); });
  connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
  connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
}

void DevServerConnections::touch(QTcpSocket* socket) {
  const auto found = tracked_.find(socket);
  if (found == tracked_.end() || found->second.handedOver) return;
  found->second.deadline = std::max(found->second.deadline, clock_() + idleSeconds_);
}

void DevServerConnections::forget(QTcpSocket* socket) { tracked_.erase(socket); }

void DevServerConnections::upgrading(QTcpSocket* socket, double seconds) {
  const auto found = tracked_.find(socket);
  if (found != tracked_.end()) found->second.deadline = clock_() + seconds;
}

void DevServerConnections::handedOver(const QHostAddress& peer, quint16 port) {
  for (auto& [socket, tracked] : tracked_) {
    if (tracked.socket && tracked.socket->peerPort() == port && tracked.socket->peerAddress() == peer) {
      tracked.handedOver = true;
      tracked.deadline = std::numeric_limits<double>::infinity();
    }
  }
}

void DevServerConnections::sweep() {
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
