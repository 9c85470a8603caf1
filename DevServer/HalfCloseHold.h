#pragma once
// Keeps a client's end of sending (a half-close: it has sent its requests and shut its writing side) from an HTTP
// connection's QTcpSocket until the server has written its answers. Qt's socket takes that end for the end of the
// connection: it closes as soon as it reads it, and what it has not written yet is lost. Held, the socket reads
// what the client sends as before, but not its end: `ended` is called once instead, and the socket reads nothing
// more until release(), after which it reads the end and closes as it would have.
// Lives on the socket's thread, as a child of the socket. A socket whose reading Qt does not drive as this expects
// (a read notifier of its own) is not held: it closes on the end as it did.

#include <QObject>
#include <QPointer>
#include <functional>

class QSocketNotifier;
class QTcpSocket;

class HalfCloseHold : public QObject {
public:
  HalfCloseHold(QTcpSocket* socket, std::function<void()> ended);
  HalfCloseHold(const HalfCloseHold&) = delete;
  HalfCloseHold& operator=(const HalfCloseHold&) = delete;
  ~HalfCloseHold() override;

  // Lets the socket read the end it was kept from, now or once it comes.
  void release();
  bool ended() const { return ended_; }

protected:
  // QObject:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Whether the socket has nothing left to read but the client's end.
  bool atEnd() const;

  QTcpSocket* socket_ = nullptr;
  std::function<void()> onEnded_;
  // Qt's own notifier of what the socket may read: the hold looks before the socket reads.
  QPointer<QSocketNotifier> notifier_;
  bool ended_ = false;
};
