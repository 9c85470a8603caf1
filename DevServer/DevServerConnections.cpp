#include "DevServerConnections.h"

#include <QTcpSocket>
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>
#include <sys/socket.h>
#include <unistd.h>

namespace {

QByteArray refusalAnswer(int status) {
  const char* reason = status == 400   ? "Bad Request"
                       : status == 411 ? "Length Required"
                       : status == 413 ? "Content Too Large"
                       : status == 414 ? "URI Too Long"
                       : status == 431 ? "Request Header Fields Too Large"
                                       : "Service Unavailable";
  const QByteArray code = QByteArray::number(status);
  return "HTTP/1.1 " + code + ' ' + reason +
         "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + QByteArray::number(code.size()) +
         "\r\nConnection: close\r\n\r\n" + code;
}

}  // namespace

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
  socket->setReadBufferSize(kReadAheadBytes);
  if (!socket->setSocketDescriptor(handle)) {
    delete socket;
    ::close(int(handle));
    return;
  }
  track(socket);
  // Qt's server connects its reader as the connection is added: this one runs after it.
  addPendingConnection(socket);
  connect(socket, &QTcpSocket::readyRead, this, [this, socket] { afterServerRead(socket); });
}

void DevServerConnections::track(QTcpSocket* socket) {
  const double now = clock_();
  Tracked& tracked = tracked_[socket];
  tracked.socket = socket;
  tracked.deadline = now + idleSeconds_;
  tracked.requestDeadline = now + kRequestSeconds;
  // Connected before Qt's server connects its own: the gate sees each arrival before Qt's parser reads it.
  connect(socket, &QTcpSocket::readyRead, this, [this, socket] { inspect(socket); });
  connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { touch(socket); });
  connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
  connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
}

void DevServerConnections::touch(QTcpSocket* socket) {
  const auto found = tracked_.find(socket);
  if (found == tracked_.end()) return;
  Tracked& tracked = found->second;
  if (!tracked.refused) {
    tracked.deadline = std::max(tracked.deadline, clock_() + idleSeconds_);
  } else if (socket->bytesToWrite() == 0 && socket->state() == QAbstractSocket::ConnectedState) {
    // The refusal is out: the client reads it to its end, while what it still sends is thrown away.
    ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
  }
}

void DevServerConnections::inspect(QTcpSocket* socket) {
  const auto found = tracked_.find(socket);
  if (found == tracked_.end()) return;
  Tracked& tracked = found->second;
  // A socket Qt's server has closed may still report what arrived before: nothing of it is read.
  if (!socket->isOpen()) return;
  if (tracked.refused) {
    socket->skip(socket->bytesAvailable());
    return;
  }
  if (tracked.gate.state() == DevServerRequestGate::State::Upgraded) {
    // Qt's server would have taken the socket from here on: it read the request otherwise than the gate.
    drop(tracked);
    return;
  }
  if (socket->bytesToWrite() > kMaxUnwrittenBytes) {
    drop(tracked);
    return;
  }
  if (socket->bytesToWrite() > 0) dropWhileTooMuchUnwritten(socket);
  if (tracked.refused) return;
  touch(socket);
  const qint64 requestsBefore = tracked.gate.requestsRead();
  if (const int status = passGate(tracked, socket); status != 0) {
    refuse(tracked, status);
    return;
  }
  const DevServerRequestGate::State state = tracked.gate.state();
  // A request that began within these bytes, after one that ended in them, is timed from now.
  const bool begunNow = tracked.requestDeadline == 0 || tracked.gate.requestsRead() != requestsBefore;
  if (state == DevServerRequestGate::State::Idle || state == DevServerRequestGate::State::Upgraded)
    tracked.requestDeadline = 0;
  else if (begunNow)
    tracked.requestDeadline = clock_() + kRequestSeconds;
}

int DevServerConnections::passGate(Tracked& tracked, QTcpSocket* socket) {
  DevServerRequestGate& gate = tracked.gate;
  const qint64 available = socket->bytesAvailable();
  const qint64 seen = std::min(tracked.seenUnread, available);
  tracked.seenUnread = available;
  if (gate.state() == DevServerRequestGate::State::Body && available - seen <= gate.bodyLeft()) {
    gate.bodyArrived(available - seen);
    return 0;
  }
  const qint64 heads = gate.headsRead();
  if (const int status = gate.read(socket->peek(available).sliced(seen)); status != 0) return status;
  if (gate.headsRead() == heads) return 0;
  // Qt's server lets go of a connection's body only when the connection's next request comes.
  const qint64 others = bodyBytesHeld_ - tracked.bodyHeld;
  if (others + gate.declaredBody() > kBodyBytesHeld) return 503;
  tracked.bodyHeld = gate.declaredBody();
  bodyBytesHeld_ = others + tracked.bodyHeld;
  return 0;
}

void DevServerConnections::afterServerRead(QTcpSocket* socket) {
  const auto found = tracked_.find(socket);
  if (found != tracked_.end() && socket->isOpen()) found->second.seenUnread = socket->bytesAvailable();
}

void DevServerConnections::refuse(Tracked& tracked, int status) {
  stopReading(tracked);
  tracked.socket->write(refusalAnswer(status));
}

void DevServerConnections::stopReading(Tracked& tracked) {
  QTcpSocket* socket = tracked.socket;
  tracked.refused = true;
  tracked.requestDeadline = 0;
  tracked.deadline = clock_() + kRequestSeconds;
  bodyBytesHeld_ -= std::exchange(tracked.bodyHeld, 0);
  // Qt's server has read only what kept the bounds: it lets go of that and reads nothing more.
  QObject::disconnect(socket, &QTcpSocket::readyRead, parent(), nullptr);
  if (socket->isTransactionStarted()) socket->commitTransaction();
  socket->skip(socket->bytesAvailable());
}

void DevServerConnections::drop(Tracked& tracked) {
  stopReading(tracked);
  QTcpSocket* socket = tracked.socket;
  QMetaObject::invokeMethod(socket, [socket] { socket->abort(); }, Qt::QueuedConnection);
}

void DevServerConnections::dropWhileTooMuchUnwritten(QTcpSocket* asking) {
  qint64 unwritten = 0;
  for (const auto& [key, tracked] : tracked_) {
    if (tracked.socket && !tracked.refused) unwritten += tracked.socket->bytesToWrite();
  }
  while (unwritten > kUnwrittenBytesHeld) {
    // The one leaving the most goes, the asking one first among equals.
    Tracked* largest = nullptr;
    qint64 most = 0;
    for (auto& [key, tracked] : tracked_) {
      const qint64 left = tracked.socket && !tracked.refused ? tracked.socket->bytesToWrite() : 0;
      if (left > most || (left == most && left > 0 && key == asking)) {
        largest = &tracked;
        most = left;
      }
    }
    if (!largest) return;
    unwritten -= most;
    drop(*largest);
  }
}

void DevServerConnections::forget(QTcpSocket* socket) {
  const auto found = tracked_.find(socket);
  if (found != tracked_.end()) erase(found);
}

DevServerConnections::TrackedMap::iterator DevServerConnections::erase(TrackedMap::iterator found) {
  bodyBytesHeld_ -= found->second.bodyHeld;
  return tracked_.erase(found);
}

void DevServerConnections::forgetClosed() {
  for (auto it = tracked_.begin(); it != tracked_.end();) {
    const QTcpSocket* socket = it->second.socket;
    it = !socket || socket->state() == QAbstractSocket::UnconnectedState ? erase(it) : std::next(it);
  }
}

void DevServerConnections::upgrading(QTcpSocket* socket, double seconds) {
  const auto found = tracked_.find(socket);
  if (found != tracked_.end()) found->second.deadline = clock_() + seconds;
}

QTcpSocket* DevServerConnections::handedOver(const QHostAddress& peer, quint16 port) {
  for (auto it = tracked_.begin(); it != tracked_.end(); ++it) {
    QTcpSocket* socket = it->second.socket;
    if (socket && socket->peerPort() == port && socket->peerAddress() == peer) {
      erase(it);
      return socket;
    }
  }
  return nullptr;
}

void DevServerConnections::sweep() {
  forgetClosed();
  const double now = clock_();
  std::vector<std::pair<QTcpSocket*, QPointer<QTcpSocket>>> expired;
  for (const auto& [socket, tracked] : tracked_) {
    const bool late = tracked.requestDeadline != 0 && tracked.requestDeadline <= now;
    if (tracked.deadline <= now || late) expired.emplace_back(socket, tracked.socket);
  }
  for (const auto& [key, socket] : expired) {
    forget(key);
    if (socket) socket->abort();
  }
}
