#pragma once
// Reads the bytes of one HTTP connection as they arrive, ahead of Qt's parser, and says when a request passes the
// server's bounds, so that it is answered before more of it is read: a request line past kMaxHeadBytes (414), a
// header block past them (431), a declared body larger than the largest upload the program makes (413), a body
// of no declared length (411) or a malformed length (400). It keeps at most one line of the head.
//
// It reads a request as Qt HttpServer 6.4 does, and refuses (400) every head that Qt could read otherwise: a
// header line that is no `name: value` of a token name (Qt then drops every field of the head, the length
// included) or that continues the line before (Qt joins it to that field's value). What it lets through, both
// read alike: where the request line starts (after any blank or white bytes), where the head ends, how long the
// body is, and whether the request is an upgrade to a WebSocket (Qt's test: a Connection that mentions "upgrade"
// and an Upgrade of exactly "websocket", the values of repeated fields joined). After an upgrade and its body
// the bytes are the hub's frames: the gate lets them be.

#include <QByteArray>
#include <QByteArrayView>

class DevServerRequestGate {
public:
  static constexpr qsizetype kMaxHeadBytes = 16 * 1024;
  // A community post of its nine largest pictures (2 MiB each) in base64, with room for its text and fields.
  static constexpr qint64 kMaxBodyBytes = 9 * ((2 * 1024 * 1024) * 4 / 3 + 4) + 64 * 1024;

  enum class State { Idle, Head, Body, Upgraded };

  // Whether a request whose Connection and Upgrade fields have these values (repeated fields joined by ", ") is
  // one Qt's server hands to the WebSocket side.
  static bool asksUpgrade(QByteArrayView connection, QByteArrayView upgrade);

  // Answers 0 while the bytes keep the bounds, else the status to refuse the request with; after a refusal the
  // gate reads nothing more.
  int read(QByteArrayView bytes);
  // Bytes of the body being read (at most bodyLeft()), counted without being looked at.
  void bodyArrived(qint64 count);
  State state() const { return state_; }
  // What the body being read still lacks.
  qint64 bodyLeft() const { return bodyLeft_; }
  // The whole heads read so far, the whole requests, and the body length the latest head declared.
  qint64 headsRead() const { return headsRead_; }
  qint64 requestsRead() const { return requestsRead_; }
  qint64 declaredBody() const { return declaredBody_; }

private:
  // The values of a field that may come more than once, as Qt's request gives them.
  struct JoinedField {
    QByteArray joined;
    bool seen = false;
    void append(QByteArrayView value);
  };

  // A whole line of the head, without its line end.
  int headLine(QByteArrayView line);
  void headerField(QByteArrayView name, QByteArrayView value);
  int headEnded();
  int refuse(int status);

  State state_ = State::Idle;
  bool requestLineRead_ = false;
  QByteArray line_;
  qsizetype headerBytes_ = 0;
  qint64 declaredBody_ = 0;
  qint64 bodyLeft_ = 0;
  qint64 headsRead_ = 0;
  qint64 requestsRead_ = 0;
  bool lengthSeen_ = false;
  bool badLength_ = false;
  bool transferCoded_ = false;
  JoinedField connection_;
  JoinedField upgrade_;
  bool upgrades_ = false;  // the head read is an upgrade: after its body the bytes are no longer HTTP
  int refused_ = 0;
};
