#pragma once
// The content server's HTTP connections: it accepts them, reads their requests and hands each whole one over, with
// the bounds a server open to any client needs. At most a given number of connections (kMaxConnections unless the
// server says otherwise) are open at once: one more is closed as soon as it is accepted. A connection that neither
// sends nor takes anything for the idle time-out is closed (a kept-alive connection left idle), and so is one whose
// request is not whole kRequestTime after its own first byte (the first request: after the connection), however
// slowly it keeps sending. One handed to the WebSocket side is closed unless the messaging hub takes it within the
// hub's time to authenticate, as an unauthenticated socket is. Connections the hub has taken are the hub's to bound
// and close (MessagingHub::kMaxConnections). Out of descriptors, it stops accepting; it starts again a second later,
// so the server neither spins nor stays deaf.
//
// A connection ends with the answer to a request that asks so (a Connection of "close", or HTTP/1.0 without
// "keep-alive", the answer to one with it saying it stays): nothing sent after that request is read. One whose
// client has ended its sending (a half-close) is answered every request it sent, then closed. A body whose client
// expects it (Expect: 100-continue) is asked for with a 100 Continue once it is admitted; one that is not admitted
// is refused at once, as always.
//
// Each connection's bytes pass its DevServerRequestGate once, as they are read: a request past the gate's bounds,
// or whose body is larger than its route takes (the BodyLimit asked once its head is read), is answered with the
// gate's status and the connection closed, with nothing more of it read. A socket holds at most kReadAheadBytes
// that are not read yet: a client that sends faster than its requests are answered waits in the network.
//
// A body of at most kBodyBytesWithoutPlace is read for anybody (at most one a connection). A larger one takes a
// place in the room for large bodies, and only for a request whose head shows a user (a live token, the
// BodyOwner asked): without one a route takes no more than kBodyBytesWithoutPlace (413). Those places are at most
// kBodyBytesHeld in all and kBodyBytesPerOwner of one user; a body that would pass them is answered 503 before it
// is read. A body that holds a place comes at the pace that makes it whole within kRequestTime: one that
// brings nothing for kBodyStallTime, or that has brought less than its share of the time passed once
// kBodyStallTime is over, closes its connection, its place given back; and one behind that pace by more than
// kReadAheadBytes gives its place at once to a body that finds no room, its request answered 503.
//
// A connection reads one request at a time: once a request is whole it is handed over, and nothing more of the
// connection is read until its answer is written, so a connection never has more than one answer in flight and
// answers go in the order of their requests. Connections take turns: a turn serves at most kRequestsPerTurn
// requests of a connection, and no more once it has held the thread kTurnTime; one that has more waiting goes
// on in a later turn, in line with the others that have: the event loop serves one turn of that line at each of
// its passes, with what it has for everybody else between them, so that nobody's backlog, however slow its
// requests, holds the thread that answers the others and the chat. A client that sends a request while it
// leaves more than kMaxUnwrittenBytes of answers unread is dropped, and while everybody's unread answers pass
// kUnwrittenBytesHeld so is the one leaving the most: what a client does not read stays in memory.
// Each phase of a connection's life keeps what it needs and nothing else (a request's deadline and its large body's
// place belong to reading it), and a connection changes phase in one place, so that leaving a phase gives back
// what it held. Lives on the server thread; time is read from the server's clock and looked at every kSweepInterval.

#include "DevServerRequestGate.h"
#include "HalfCloseHold.h"
#include "OwnerShares.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <variant>

class QTcpSocket;

class DevServerConnections : public QTcpServer {
public:
  using Clock = std::function<double()>;  // seconds, never going back (the server's: DevServer::Clock)
  // Times as read from that clock.
  using Duration = std::chrono::steady_clock::duration;
  using TimePoint = std::chrono::steady_clock::time_point;
  // The largest body the route of a method and a decoded path takes.
  using BodyLimit = std::function<qint64(const QByteArray& method, const QString& path)>;
  // Whose share of the room for large bodies the head of a request takes: its user as a live token in the head
  // proves it, "" for none.
  using BodyOwner = std::function<QString(const DevServerRequest& head)>;
  // A whole request of a connection, to be answered on it, with the Connection field its answer carries ("close"
  // when the connection ends with it, "keep-alive" for an HTTP/1.0 client that keeps it, or none). The answer,
  // once written, is told to answered(); until it is, nothing more of the connection is read.
  using Answer = std::function<void(QTcpSocket* socket, DevServerRequest request, const QByteArray& connection)>;
  // A connection whose request asks for a WebSocket, its request still unread in the socket.
  using Upgrade = std::function<void(QTcpSocket* socket)>;

  static constexpr int kMaxConnections = 512;
  static constexpr std::chrono::milliseconds kSweepInterval{250};
  static constexpr std::chrono::seconds kRequestTime{10};
  static constexpr int kRequestsPerTurn = 16;
  static constexpr std::chrono::milliseconds kTurnTime{10};
  static constexpr qint64 kBodyBytesWithoutPlace = 64 * 1024;
  static constexpr qint64 kBodyBytesHeld = 2 * DevServerRequestGate::kMaxBodyBytes;
  static constexpr qint64 kBodyBytesPerOwner = DevServerRequestGate::kMaxBodyBytes;
  static constexpr std::chrono::seconds kBodyStallTime{3};
  static constexpr qint64 kReadAheadBytes = 256 * 1024;
  static constexpr qint64 kMaxUnwrittenBytes = 8 * 1024 * 1024;
  static constexpr qint64 kUnwrittenBytesHeld = 64 * 1024 * 1024;

  struct Handlers {
    BodyLimit bodyLimit;
    BodyOwner bodyOwner;
    Answer answer;
    Upgrade upgrade;
  };

  DevServerConnections(Clock clock, Duration idleTime, int maxConnections, Handlers handlers,
                       QObject* parent = nullptr);
  DevServerConnections(const DevServerConnections&) = delete;
  DevServerConnections& operator=(const DevServerConnections&) = delete;

  // The socket asked for an upgrade: closed unless handed over within `time`.
  void upgrading(QTcpSocket* socket, Duration time);
  // The hub took the connection of this peer: it is no longer this server's. Answers the socket under the
  // WebSocket (the WebSocket's to delete), null when none is known.
  QTcpSocket* handedOver(const QHostAddress& peer, quint16 port);
  // The answer to the socket's request is written whole (not for an answer that closes it unwritten): the
  // connection is read on, or ends if that request ended it.
  void answered(QTcpSocket* socket);
  // Every byte taken out of the connections' sockets so far (any thread).
  qint64 bytesRead() const { return bytesRead_; }

protected:
  // QTcpServer:
  void incomingConnection(qintptr handle) override;

private:
  // A large body being read, with the place it holds in the room.
  struct LargeBody {
    std::unique_ptr<OwnerShares::Place> place;
    TimePoint since;
    TimePoint stallDeadline;  // when it closes unless more of it comes
  };

  // Where a connection is in its life, each phase with what it keeps.
  struct Reading {  // reads a request, or waits for one
    // When the request being read must be whole: none between requests, until the next one's first byte.
    std::optional<TimePoint> requestDeadline;
    std::optional<LargeBody> body;
  };
  struct Answering {};  // its request is handed over and the answer not written: nothing more is read
  struct Ending {};     // the same, for the request that ends the connection: what comes after it is thrown away
  struct Closing {};    // answers nothing more: once what was written is out its sending side is shut, for the client to close
  struct Upgraded {};   // handed to the WebSocket side, until the hub takes it
  using Phase = std::variant<Reading, Answering, Ending, Closing, Upgraded>;

  struct Tracked {
    QPointer<QTcpSocket> socket;
    Phase phase;
    TimePoint deadline;  // closed once nothing came nor went by then
    DevServerRequestGate gate;
    // Its next turn waits in line: until it comes, nothing else serves the connection.
    bool turnPosted = false;
    QPointer<HalfCloseHold> hold;
  };
  using TrackedMap = std::unordered_map<QTcpSocket*, Tracked>;

  TimePoint now() const;
  // The one place a connection changes phase: what the phase it leaves kept goes with it.
  static void enter(Tracked& tracked, Phase phase);
  void track(QTcpSocket* socket);
  void touch(QTcpSocket* socket);
  // Serves one turn of the connection.
  void serve(QTcpSocket* socket);
  // Reads what the gate's state needs next; false when nothing more is at hand or the connection is done with.
  bool readNext(Tracked& tracked);
  bool readHead(Tracked& tracked);
  bool readBody(Tracked& tracked);
  // The head is read: hands an upgrade over, or admits the body within its route's bound and the bodies held.
  bool headRead(Tracked& tracked);
  // The largest body the head read may have: its route's, within kBodyBytesWithoutPlace for nobody's (`owner`
  // set to whose it is).
  qint64 bodyLimit(const Tracked& tracked, QString& owner) const;
  // Takes the place of an admitted body; 503 past the room or its owner's share.
  int placeBody(Tracked& tracked, const QString& owner);
  // Hands the whole request over; whether the connection reads on now (its answer was written at once).
  bool answer(Tracked& tracked);
  // Times the request whose first byte the connection has just read.
  void timeRequest(Tracked& tracked, bool wasIdle);
  // Puts the connection's next turn in line after the turns waiting.
  void postTurn(Tracked& tracked);
  void postNextTurn();
  // Serves the first turn in line.
  void nextTurn();
  // Once a client that ended its sending is answered all it sent: closes.
  void endOnceAnswered(Tracked& tracked);
  // Reads no more, and shuts the connection once what was written is out.
  void finish(Tracked& tracked);
  // Answers `status`, closes, and reads no more of the connection.
  void refuse(Tracked& tracked, int status);
  void stopReading(Tracked& tracked);
  // Forgets the connection and closes it at once, nothing more of it read or written.
  void drop(TrackedMap::iterator found);
  // While everybody's unread answers pass kUnwrittenBytesHeld, drops the connection leaving the most.
  void dropWhileTooMuchUnwritten(QTcpSocket* asking);
  void forget(QTcpSocket* socket);
  // A closed or deleted socket is also found by looking.
  void forgetClosed();
  // Refuses (503) the bodies behind their pace by more than kReadAheadBytes, their places given back; whether any
  // was.
  bool refuseTrickling(TimePoint now);
  // Whether the large body being read has brought less than its share of the time it held its place, `slack`
  // aside.
  static bool behindPace(const Tracked& tracked, TimePoint now, qint64 slack);
  // Whether the connection is past one of its times at `now`.
  static bool late(const Tracked& tracked, TimePoint now);
  void sweep();

  Clock clock_;
  Duration idleTime_;
  int maxConnections_;
  Handlers handlers_;
  // Declared before the connections: their places are given back as they go.
  OwnerShares bodyRoom_{kBodyBytesHeld, kBodyBytesPerOwner};
  std::atomic<qint64> bytesRead_ = 0;
  QByteArray line_;  // where a line of a head is read into
  TrackedMap tracked_;
  QTcpSocket* inTurn_ = nullptr;  // the connection whose turn runs now
  std::deque<QPointer<QTcpSocket>> turnsWaiting_;
  bool nextTurnPosted_ = false;
  QTimer sweeper_;
};
