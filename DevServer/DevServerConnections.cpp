#include "DevServerConnections.h"

#include "DevServerReply.h"

#include <QTcpSocket>
#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>
#include <sys/socket.h>
#include <unistd.h>

DevServerConnections::DevServerConnections(Clock clock, Duration idleTime, int maxConnections, Handlers handlers,
                                           QObject* parent)
    : QTcpServer(parent),
      clock_(std::move(clock)),
      idleTime_(idleTime),
      maxConnections_(maxConnections),
      handlers_(std::move(handlers)),
      line_(DevServerRequestGate::kMaxHeadBytes + 3, Qt::Uninitialized) {
  sweeper_.setInterval(kSweepInterval);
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
}

DevServerConnections::TimePoint DevServerConnections::now() const {
  return TimePoint(std::chrono::round<Duration>(std::chrono::duration<double>(clock_())));
}

void DevServerConnections::enter(Tracked& tracked, Phase phase) { tracked.phase = std::move(phase); }

void DevServerConnections::track(QTcpSocket* socket) {
  const TimePoint at = now();
  Tracked& tracked = tracked_[socket];
  tracked.socket = socket;
  tracked.deadline = at + idleTime_;
  // The first request is timed from the connection.
  enter(tracked, Reading{at + kRequestTime});
  connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
    const auto found = tracked_.find(socket);
    // A connection that has more waiting than its turn served is read in its next turn.
    if (found != tracked_.end() && !found->second.turnPosted) serve(socket);
  });
  connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { touch(socket); });
  connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
    forget(socket);
    socket->deleteLater();
  });
  connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
  tracked.hold = new HalfCloseHold(socket, [this, socket] {
    const auto found = tracked_.find(socket);
    if (found != tracked_.end()) endOnceAnswered(found->second);
  });
}

void DevServerConnections::touch(QTcpSocket* socket) {
  const auto found = tracked_.find(socket);
  if (found == tracked_.end()) return;
  Tracked& tracked = found->second;
  const TimePoint at = now();
  if (!std::holds_alternative<Closing>(tracked.phase)) {
    tracked.deadline = std::max(tracked.deadline, at + idleTime_);
    endOnceAnswered(tracked);
  } else if (socket->bytesToWrite() > 0) {
    // Its last answer or refusal goes out as long as the client reads it.
    tracked.deadline = std::max(tracked.deadline, at + idleTime_);
  } else if (socket->state() == QAbstractSocket::ConnectedState) {
    // Out: the client reads it to its end, while what it still sends is thrown away, and its own end closes the
    // connection.
    ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    if (tracked.hold) tracked.hold->release();
    tracked.deadline = at + kRequestTime;
  }
}

void DevServerConnections::serve(QTcpSocket* socket) {
  const auto found = tracked_.find(socket);
  if (found == tracked_.end() || !socket->isOpen()) return;
  const Phase& phase = found->second.phase;
  if (std::holds_alternative<Ending>(phase) || std::holds_alternative<Closing>(phase)) {
    socket->skip(socket->bytesAvailable());
    return;
  }
  if (!std::holds_alternative<Reading>(phase)) return;
  touch(socket);
  const TimePoint turnEnds = now() + kTurnTime;
  QTcpSocket* const outer = std::exchange(inTurn_, socket);
  int answered = 0;
  bool more = true;
  while (more) {
    const auto current = tracked_.find(socket);
    more = current != tracked_.end() && std::holds_alternative<Reading>(current->second.phase);
    if (!more) break;
    Tracked& tracked = current->second;
    if (tracked.gate.state() != DevServerRequestGate::State::Whole) {
      more = readNext(tracked);
    } else {
      more = answer(tracked);
      // A turn ends after its requests or its time, whichever comes first.
      if (more && (++answered == kRequestsPerTurn || now() >= turnEnds)) break;
    }
  }
  inTurn_ = outer;
  const auto current = tracked_.find(socket);
  if (current == tracked_.end()) return;
  if (more && socket->bytesAvailable() > 0) postTurn(current->second);
  endOnceAnswered(current->second);
}

bool DevServerConnections::readNext(Tracked& tracked) {
  switch (tracked.gate.state()) {
    case DevServerRequestGate::State::Idle:
    case DevServerRequestGate::State::Head: return readHead(tracked);
    case DevServerRequestGate::State::HeadRead: return headRead(tracked);
    case DevServerRequestGate::State::Body: return readBody(tracked);
    case DevServerRequestGate::State::Whole: return true;
  }
  return false;
}

bool DevServerConnections::readHead(Tracked& tracked) {
  QTcpSocket* socket = tracked.socket;
  if (socket->bytesAvailable() == 0) return false;
  DevServerRequestGate& gate = tracked.gate;
  const bool wasIdle = gate.state() == DevServerRequestGate::State::Idle;
  // A head stays in the socket until it is known for no upgrade, which the WebSocket side reads itself.
  if (!socket->isTransactionStarted()) socket->startTransaction();
  // A line at a time, never past the head's bounds: one read of each byte.
  const qint64 length = socket->readLine(line_.data(), std::min<qint64>(gate.lineRoom() + 2, line_.size()));
  if (length <= 0) return false;
  bytesRead_ += length;
  const DevServerRequestGate::Step step = gate.read(QByteArrayView(line_.constData(), length));
  timeRequest(tracked, wasIdle);
  if (step.refusal != 0) {
    refuse(tracked, step.refusal);
    return false;
  }
  return gate.state() != DevServerRequestGate::State::HeadRead || headRead(tracked);
}

bool DevServerConnections::headRead(Tracked& tracked) {
  QTcpSocket* socket = tracked.socket;
  DevServerRequestGate& gate = tracked.gate;
  if (gate.asksUpgrade()) {
    socket->rollbackTransaction();
    enter(tracked, Upgraded{});
    // The client's end is the WebSocket's to read.
    delete tracked.hold.data();
    // From here on the socket is the WebSocket side's: only its end is watched, until the hub takes it.
    QObject::disconnect(socket, nullptr, this, nullptr);
    connect(socket, &QObject::destroyed, this, [this, socket] { forget(socket); });
    handlers_.upgrade(socket);
    return false;
  }
  socket->commitTransaction();
  QString owner;
  int status = gate.admitBody(bodyLimit(tracked, owner));
  if (status == 0) status = placeBody(tracked, owner);
  if (status != 0) {
    refuse(tracked, status);
    return false;
  }
  // Nothing is answered meanwhile: the answers before it are out.
  if (gate.expectsContinue() && gate.state() == DevServerRequestGate::State::Body)
    socket->write("HTTP/1.1 100 Continue\r\n\r\n");
  return true;
}

qint64 DevServerConnections::bodyLimit(const Tracked& tracked, QString& owner) const {
  const DevServerRequestGate& gate = tracked.gate;
  const qint64 limit = handlers_.bodyLimit(gate.method(), gate.path());
  if (gate.declaredBody() <= kBodyBytesWithoutPlace || gate.declaredBody() > limit) return limit;
  owner = handlers_.bodyOwner(gate.head());
  return owner.isEmpty() ? std::min(limit, kBodyBytesWithoutPlace) : limit;
}

int DevServerConnections::placeBody(Tracked& tracked, const QString& owner) {
  const qint64 body = tracked.gate.declaredBody();
  if (body <= kBodyBytesWithoutPlace) return 0;
  const TimePoint at = now();
  std::unique_ptr<OwnerShares::Place> place = bodyRoom_.take(owner, body);
  if (!place && refuseTrickling(at)) place = bodyRoom_.take(owner, body);
  if (!place) return 503;
  std::get<Reading>(tracked.phase).body = LargeBody{std::move(place), at, at + kBodyStallTime};
  return 0;
}

bool DevServerConnections::readBody(Tracked& tracked) {
  QTcpSocket* socket = tracked.socket;
  const qint64 wanted = std::min(tracked.gate.bodyLeft(), socket->bytesAvailable());
  if (wanted <= 0) return false;
  const QByteArray bytes = socket->read(wanted);
  bytesRead_ += bytes.size();
  tracked.gate.read(bytes);
  std::optional<LargeBody>& large = std::get<Reading>(tracked.phase).body;
  if (large && !bytes.isEmpty()) large->stallDeadline = now() + kBodyStallTime;
  return !bytes.isEmpty();
}

bool DevServerConnections::answer(Tracked& tracked) {
  QTcpSocket* socket = tracked.socket;
  // A client that asks again while it leaves its answers unread.
  if (socket->bytesToWrite() > kMaxUnwrittenBytes) {
    drop(tracked_.find(socket));
    return false;
  }
  if (socket->bytesToWrite() > 0) dropWhileTooMuchUnwritten(socket);
  const auto asking = tracked_.find(socket);
  if (asking == tracked_.end()) return false;
  Tracked& handing = asking->second;
  const QByteArray connection = handing.gate.answerConnection();
  const bool ends = handing.gate.endsConnection();
  enter(handing, ends ? Phase(Ending{}) : Phase(Answering{}));
  if (ends) socket->skip(socket->bytesAvailable());
  handlers_.answer(socket, handing.gate.take(), connection);
  // Answered at once, the connection reads on. The answer may also have closed it.
  const auto found = tracked_.find(socket);
  return found != tracked_.end() && std::holds_alternative<Reading>(found->second.phase) && socket->isOpen();
}

void DevServerConnections::answered(QTcpSocket* socket) {
  const auto found = tracked_.find(socket);
  if (found == tracked_.end()) return;
  Tracked& tracked = found->second;
  if (std::holds_alternative<Ending>(tracked.phase)) {
    finish(tracked);
    return;
  }
  if (!std::holds_alternative<Answering>(tracked.phase)) return;
  enter(tracked, Reading{});
  // What came meanwhile waits in the socket, which tells of no more until it is read. An answer written within
  // the connection's turn leaves the turn to go on.
  if (socket != inTurn_) postTurn(tracked);
  endOnceAnswered(tracked);
}

void DevServerConnections::endOnceAnswered(Tracked& tracked) {
  // What a client that ended its sending left in the socket is answered first.
  if (!std::holds_alternative<Reading>(tracked.phase) || !tracked.hold || !tracked.hold->ended()) return;
  if (tracked.turnPosted || tracked.socket->bytesAvailable() > 0) return;
  finish(tracked);
}

void DevServerConnections::finish(Tracked& tracked) {
  stopReading(tracked);
  touch(tracked.socket);
}

void DevServerConnections::timeRequest(Tracked& tracked, bool wasIdle) {
  // A request that begins after one answered is timed from its first byte; the first from the connection.
  std::optional<TimePoint>& deadline = std::get<Reading>(tracked.phase).requestDeadline;
  if (wasIdle && tracked.gate.state() != DevServerRequestGate::State::Idle && !deadline)
    deadline = now() + kRequestTime;
}

void DevServerConnections::postTurn(Tracked& tracked) {
  if (tracked.turnPosted) return;
  tracked.turnPosted = true;
  turnsWaiting_.push_back(tracked.socket);
  postNextTurn();
}

void DevServerConnections::postNextTurn() {
  if (nextTurnPosted_ || turnsWaiting_.empty()) return;
  nextTurnPosted_ = true;
  // Posted while the loop runs what was posted before, it runs at the loop's next pass: one waiting turn a pass,
  // with whatever else the loop has (a request of another connection, the chat) between them.
  QMetaObject::invokeMethod(this, [this] { nextTurn(); }, Qt::QueuedConnection);
}

void DevServerConnections::nextTurn() {
  nextTurnPosted_ = false;
  while (!turnsWaiting_.empty()) {
    const QPointer<QTcpSocket> socket = turnsWaiting_.front();
    turnsWaiting_.pop_front();
    const auto found = socket ? tracked_.find(socket.data()) : tracked_.end();
    if (found == tracked_.end()) continue;
    found->second.turnPosted = false;
    serve(socket.data());
    break;
  }
  postNextTurn();
}

void DevServerConnections::refuse(Tracked& tracked, int status) {
  stopReading(tracked);
  const DevServerReply refusal = DevServerReply::error(status).withHeader("Connection", "close");
  tracked.socket->write(refusal.head() + refusal.body);
}

void DevServerConnections::stopReading(Tracked& tracked) {
  QTcpSocket* socket = tracked.socket;
  enter(tracked, Closing{});
  tracked.deadline = now() + kRequestTime;
  if (socket->isTransactionStarted()) socket->commitTransaction();
  socket->skip(socket->bytesAvailable());
}

void DevServerConnections::drop(TrackedMap::iterator found) {
  const QPointer<QTcpSocket> socket = found->second.socket;
  tracked_.erase(found);
  // Not from here: the socket may be the one being served.
  if (socket) QMetaObject::invokeMethod(socket, [socket] { socket->abort(); }, Qt::QueuedConnection);
}

void DevServerConnections::dropWhileTooMuchUnwritten(QTcpSocket* asking) {
  qint64 unwritten = 0;
  for (const auto& [key, tracked] : tracked_) {
    if (tracked.socket) unwritten += tracked.socket->bytesToWrite();
  }
  while (unwritten > kUnwrittenBytesHeld) {
    // The one leaving the most goes, the asking one first among equals.
    auto largest = tracked_.end();
    qint64 most = 0;
    for (auto it = tracked_.begin(); it != tracked_.end(); ++it) {
      const qint64 left = it->second.socket ? it->second.socket->bytesToWrite() : 0;
      if (left > most || (left == most && left > 0 && it->first == asking)) {
        largest = it;
        most = left;
      }
    }
    if (largest == tracked_.end()) return;
    unwritten -= most;
    drop(largest);
  }
}

void DevServerConnections::forget(QTcpSocket* socket) {
  const auto found = tracked_.find(socket);
  if (found != tracked_.end()) tracked_.erase(found);
}

void DevServerConnections::forgetClosed() {
  for (auto it = tracked_.begin(); it != tracked_.end();) {
    const QTcpSocket* socket = it->second.socket;
    it = !socket || socket->state() == QAbstractSocket::UnconnectedState ? tracked_.erase(it) : std::next(it);
  }
}

void DevServerConnections::upgrading(QTcpSocket* socket, Duration time) {
  const auto found = tracked_.find(socket);
  if (found != tracked_.end()) found->second.deadline = now() + time;
}

QTcpSocket* DevServerConnections::handedOver(const QHostAddress& peer, quint16 port) {
  for (auto it = tracked_.begin(); it != tracked_.end(); ++it) {
    QTcpSocket* socket = it->second.socket;
    if (socket && std::holds_alternative<Upgraded>(it->second.phase) && socket->peerPort() == port &&
        socket->peerAddress() == peer) {
      tracked_.erase(it);
      return socket;
    }
  }
  return nullptr;
}

bool DevServerConnections::refuseTrickling(TimePoint at) {
  bool refused = false;
  for (auto& [socket, tracked] : tracked_) {
    if (behindPace(tracked, at, kReadAheadBytes)) {
      refuse(tracked, 503);
      refused = true;
    }
  }
  return refused;
}

bool DevServerConnections::behindPace(const Tracked& tracked, TimePoint at, qint64 slack) {
  const Reading* reading = std::get_if<Reading>(&tracked.phase);
  if (!reading || !reading->body) return false;
  const double size = double(tracked.gate.declaredBody());
  const double brought = size - double(tracked.gate.bodyLeft());
  const double timeShare = std::chrono::duration<double>(at - reading->body->since) / kRequestTime;
  return brought + double(slack) < size * timeShare;
}

bool DevServerConnections::late(const Tracked& tracked, TimePoint at) {
  if (tracked.deadline <= at) return true;
  const Reading* reading = std::get_if<Reading>(&tracked.phase);
  if (!reading) return false;
  if (reading->requestDeadline && *reading->requestDeadline <= at) return true;
  const std::optional<LargeBody>& body = reading->body;
  // Stalled, or behind its pace once any body had the time to get going.
  return body && (body->stallDeadline <= at || (at - body->since >= kBodyStallTime && behindPace(tracked, at, 0)));
}

void DevServerConnections::sweep() {
  forgetClosed();
  const TimePoint at = now();
  std::vector<std::pair<QTcpSocket*, QPointer<QTcpSocket>>> expired;
  for (const auto& [socket, tracked] : tracked_) {
    if (late(tracked, at)) expired.emplace_back(socket, tracked.socket);
  }
  for (const auto& [key, socket] : expired) {
    forget(key);
    if (socket) socket->abort();
  }
}
