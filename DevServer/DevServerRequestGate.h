#pragma once
// Reads the bytes of one HTTP connection as they arrive, ahead of Qt's parser, and says when a request passes the
// server's bounds, so that it is answered before more of it is read: a request line past kMaxHeadBytes (414), a
// header block past them (431), a declared body larger than the largest upload the program makes (413), a body
// of no declared length (411) or a malformed length (400). It keeps at most one line of the head.
//
// After a head that asks for a WebSocket upgrade the bytes are the hub's frames: the gate lets them be.

#include <QByteArray>
#include <QByteArrayView>

class DevServerRequestGate {
public:
  static constexpr qsizetype kMaxHeadBytes = 16 * 1024;
  // A community post of its nine largest pictures (2 MiB each) in base64, with room for its text and fields.
  static constexpr qint64 kMaxBodyBytes = 9 * ((2 * 1024 * 1024) * 4 / 3 + 4) + 64 * 1024;

  enum class State { Idle, Head, Body, Upgraded };

  // Answers 0 while the bytes keep the bounds, else the status to refuse the request with; after a refusal the
  // gate reads nothing more.
  int read(QByteArrayView bytes);
  // Bytes of the body being read (at most bodyLeft()), counted without being looked at.
  void bodyArrived(qint64 count);
  State state() const { return state_; }
  // What the body being read still lacks.
  qint64 bodyLeft() const { return bodyLeft_; }
  // The whole heads read so far, and the body length the latest one declared.
  qint64 headsRead() const { return headsRead_; }
  qint64 declaredBody() const { return declaredBody_; }

private:
  // A whole line of the head, without its line end.
  int headLine(QByteArrayView line);
  int headEnded();
  int refuse(int status);

  State state_ = State::Idle;
  bool requestLineRead_ = false;
  QByteArray line_;
  qsizetype headerBytes_ = 0;
  qint64 declaredBody_ = 0;
  qint64 bodyLeft_ = 0;
  qint64 headsRead_ = 0;
  bool lengthSeen_ = false;
  bool badLength_ = false;
  bool transferCoded_ = false;
  bool upgrade_ = false;
  int refused_ = 0;
};
