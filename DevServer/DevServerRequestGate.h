#pragma once
// Reads the requests of one HTTP connection from the bytes it sends, each byte once, and says when a request
// passes the server's bounds, so that it is answered before more of it is read: a request line past kMaxHeadBytes
// (414), a header block past them (431), a body of no declared length (411), a malformed length, request line or
// field (400), and a declared body larger than its route takes (413, told before any of the body is read).
//
// A head is `METHOD target HTTP/1.x`, then `name: value` lines of token names, none continued on the next (400:
// readers differ on such lines), then a blank line; blank lines before the request line are passed over. A head
// holding a NUL or a CR not ending its line, a field value holding a control byte (tab aside), a standard method
// spelled otherwise than the standard spells it (`get`), an HTTP/1.1 request without a Host or a request with two
// are refused too (400). A value loses the blanks (spaces and tabs) around it, nothing else.
//
// The server serves the programs of its own desktop: a request for another host than a loopback name (localhost,
// 127.0.0.1 or [::1], with or without a port; the target's own when it names one, else the Host's) is refused
// with 421, so that a web page whose name was made to point at this machine reaches no route. read()
// stops at the end of each head: the caller looks at the head (its route, an upgrade) and admits its body within
// the route's bound, or refuses it; then read() takes the body, and take() hands the whole request over. An upgrade
// to a WebSocket (an HTTP/1.1 request whose Connection lists the option "upgrade" and whose Upgrade is exactly
// "websocket", repeated fields joined) is the hub's: the caller hands its connection over instead of admitting a
// body. HTTP/1.0 knows no upgrade: such a request is a plain one.

#include "DevServerRequest.h"

#include <QByteArray>
#include <QByteArrayView>

class DevServerRequestGate {
public:
  static constexpr qsizetype kMaxHeadBytes = 16 * 1024;
  // The largest body any route takes: a community post of its nine largest pictures (2 MiB each) in base64, with
  // room for its text and fields.
  static constexpr qint64 kMaxBodyBytes = 9 * ((2 * 1024 * 1024) * 4 / 3 + 4) + 64 * 1024;

  // Idle between requests, Head while one is read up to its blank line, HeadRead once it is (until the caller
  // admits or refuses its body), Body while its body comes, Whole once the request is (until it is taken).
  enum class State { Idle, Head, HeadRead, Body, Whole };

  // What a read took of the bytes, and the status the request is refused with (0 while it keeps the bounds).
  struct Step {
    qsizetype taken = 0;
    int refusal = 0;
  };

  // Whether a request whose Connection and Upgrade fields have these values (repeated fields joined by ", ") asks
  // for a WebSocket.
  static bool asksUpgrade(QByteArrayView connection, QByteArrayView upgrade);

  // Takes what it needs of `bytes`: up to the end of a head, or of a body. After a refusal it reads nothing more.
  Step read(QByteArrayView bytes);
  // At most this many bytes may come before the current line must have ended: a reader that reads no further
  // never reads past the head's bounds.
  qsizetype lineRoom() const;
  // Once the head is read: its body, if it declares one within `limit`, is to be read next (413 otherwise).
  int admitBody(qint64 limit);
  // Once the request is whole: the request, its path decoded; the gate waits for the next.
  DevServerRequest take();
  // Once the head is read: the request without its body.
  DevServerRequest head() const;

  State state() const { return state_; }
  int refusal() const { return refused_; }
  // Of the head read: its method, its path decoded, whether it asks for a WebSocket, the body it declares.
  const QByteArray& method() const { return method_; }
  QString path() const;
  bool asksUpgrade() const { return upgrades_; }
  qint64 declaredBody() const { return declaredBody_; }
  // Whether the connection ends with this request's answer: its Connection lists "close", or it is of HTTP/1.0
  // without "keep-alive".
  bool endsConnection() const { return endsConnection_; }
  // What the answer's Connection field says: "close" when the connection ends with it, "keep-alive" when an
  // HTTP/1.0 client keeps it (that version ends it unless told), nothing otherwise.
  QByteArray answerConnection() const;
  // Whether its client waits for a 100 Continue before it sends the body (HTTP/1.1 only).
  bool expectsContinue() const { return expectsContinue_; }
  // What the body being read still lacks.
  qint64 bodyLeft() const { return declaredBody_ - body_.size(); }

private:
  // The values of a field that may come more than once.
  struct JoinedField {
    QByteArray joined;
    bool seen = false;
    void append(QByteArrayView value);
  };

  Step readHead(QByteArrayView bytes);
  Step readBody(QByteArrayView bytes);
  // A whole line of the head, without its line end.
  int headLine(QByteArrayView line);
  int requestLine(QByteArrayView line);
  int headerField(QByteArrayView line);
  int headEnded();
  // Whether the head read is for this machine by a loopback name.
  bool forLoopback() const;
  Step refuse(qsizetype taken, int status);
  void clearHead();

  State state_ = State::Idle;
  bool requestLineRead_ = false;
  QByteArray line_;
  qsizetype headBytes_ = 0;
  QByteArray method_;
  QByteArray target_;
  QList<std::pair<QByteArray, QByteArray>> fields_;
  qint64 declaredBody_ = 0;
  bool lengthSeen_ = false;
  bool badLength_ = false;
  bool transferCoded_ = false;
  JoinedField connection_;
  JoinedField upgrade_;
  JoinedField expect_;
  int hosts_ = 0;
  QByteArray host_;
  bool http10_ = false;
  bool upgrades_ = false;
  bool endsConnection_ = false;
  bool expectsContinue_ = false;
  QByteArray body_;
  int refused_ = 0;
};
