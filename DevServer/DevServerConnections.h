#pragma once
// The content server's listening socket, with the bounds a server open to any client needs. At most a given
// number of HTTP connections (kMaxConnections unless the server says otherwise) are open at once: one more is
// closed as soon as it is accepted. A connection that neither sends nor takes anything for the idle time-out is
// closed (a kept-alive connection left idle), and so is one whose request is not whole kRequestSeconds after its
// own first byte (the first request: after the connection), however slowly it keeps sending. One that asked for a
// WebSocket upgrade is closed unless the messaging hub takes it within the hub's time to authenticate, as an
// unauthenticated socket is. Connections the hub has taken are the hub's to bound and close
// (MessagingHub::kMaxConnections). Out of descriptors, Qt stops accepting; it starts again a second later, so the
// server neither spins nor stays deaf.
//
// Every byte a client sends passes a DevServerRequestGate before Qt's server reads it, once: a request past the
// gate's bounds is answered with the gate's status and the connection closed, with nothing more of it read. What
// Qt's server leaves in the socket after a request (the next ones sent together with it) the gate has read
// already; a socket holds at most kReadAheadBytes of them. A connection Qt's server did not take after what the gate took for an upgrade is closed. The bodies
// Qt's server holds (until the connection's next request) are at most kBodyBytesHeld in all; a request whose body
// would pass them is answered 503 before its body is read. A client that sends a request while it leaves more
// than kMaxUnwrittenBytes of answers unread is dropped, and while everybody's unread answers pass
// kUnwrittenBytesHeld so is the one leaving the most: what a client does not read stays in memory.
// Lives on the server thread; time is read from the server's clock and looked at every kSweepSeconds.

#include "DevServerRequestGate.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>
#include <functional>
#include <unordered_map>

class QTcpSocket;

class DevServerConnections : public QTcpServer {
public:
  using Clock = std::function<double()>;  // seconds, never going back

  static constexpr int kMaxConnections = 512;
  static constexpr double kSweepSeconds = 0.25;
  static constexpr double kRequestSeconds = 10.0;
  static constexpr qint64 kBodyBytesHeld = 2 * DevServerRequestGate::kMaxBodyBytes;
  // What a connection's socket takes off the wire before Qt's server has read it: the largest request and the
  // head of the next. A client that sends faster than its requests are answered waits in the network, not here.
  static constexpr qint64 kReadAheadBytes = DevServerRequestGate::kMaxBodyBytes + 128 * 1024;
  static constexpr qint64 kMaxUnwrittenBytes = 8 * 1024 * 1024;
  static constexpr qint64 kUnwrittenBytesHeld = 64 * 1024 * 1024;

  DevServerConnections(Clock clock, double idleSeconds, int maxConnections, QObject* parent = nullptr);
  DevServerConnections(const DevServerConnections&) = delete;
  DevServerConnections& operator=(const DevServerConnections&) = delete;

  // The socket asked for an upgrade: closed unless handed over within `seconds`.
  void upgrading(QTcpSocket* socket, double seconds);
  // The hub took the connection of this peer: it is no longer this server's. Answers the socket under the
  // WebSocket (the WebSocket's to delete), null when none is known.
  QTcpSocket* handedOver(const QHostAddress& peer, quint16 port);

protected:
  // QTcpServer:
  void incomingConnection(qintptr handle) override;

private:
  struct Tracked {
    QPointer<QTcpSocket> socket;
    double deadline = 0;
    double requestDeadline = 0;  // 0 between requests
    DevServerRequestGate gate;
    qint64 bodyHeld = 0;  // the latest body of the connection, which Qt's server keeps
    qint64 seenUnread = 0;  // bytes the gate has read that Qt's server left in the socket
    bool refused = false;
  };

  void track(QTcpSocket* socket);
  void touch(QTcpSocket* socket);
  // Runs before Qt's server reads what arrived, and after.
  void inspect(QTcpSocket* socket);
  void afterServerRead(QTcpSocket* socket);
  int passGate(Tracked& tracked, QTcpSocket* socket);
  // Answers `status`, closes, and keeps Qt's server from reading any more of the connection.
  void refuse(Tracked& tracked, int status);
  // Closes the connection at once, nothing more of it read.
  void drop(Tracked& tracked);
  // While everybody's unread answers pass kUnwrittenBytesHeld, drops the connection leaving the most.
  void dropWhileTooMuchUnwritten(QTcpSocket* asking);
  // Keeps Qt's server from reading any more of the connection and lets go of what it holds of it.
  void stopReading(Tracked& tracked);
  using TrackedMap = std::unordered_map<QTcpSocket*, Tracked>;
  void forget(QTcpSocket* socket);
  TrackedMap::iterator erase(TrackedMap::iterator found);
  // Qt's server takes the signals of an upgraded socket for itself (and may of others): a closed or deleted socket
  // is also found by looking.
  void forgetClosed();
  void sweep();

  Clock clock_;
  double idleSeconds_;
  int maxConnections_;
  qint64 bodyBytesHeld_ = 0;
  TrackedMap tracked_;
  QTimer sweeper_;
};
