/*
 * Peeks for the client's end when the socket's read notifier fires, ahead of Qt's own read: on the
 * end it turns the notifier off and calls back once, and release() turns it on again.
 */
#include "HalfCloseHold.h"

#include <QEvent>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <utility>
#include <sys/socket.h>

HalfCloseHold::HalfCloseHold(QTcpSocket* socket, std::function<void()> ended)
    : QObject(socket), socket_(socket), onEnded_(std::move(ended)) {
  for (QSocketNotifier* notifier : socket->findChildren<QSocketNotifier*>()) {
    if (notifier->type() == QSocketNotifier::Read) notifier_ = notifier;
  }
  if (notifier_) notifier_->installEventFilter(this);
}

HalfCloseHold::~HalfCloseHold() { release(); }

void HalfCloseHold::release() {
  if (!notifier_) return;
  notifier_->removeEventFilter(this);
  // Only a notifier that this hold turned off is turned on again.
  if (ended_) notifier_->setEnabled(true);
  notifier_ = nullptr;
}

bool HalfCloseHold::eventFilter(QObject* watched, QEvent* event) {
  if (watched != notifier_ || event->type() != QEvent::SockAct || !atEnd()) return false;
  // The socket would read the end now, and again each time it looks: it looks no more until released.
  notifier_->setEnabled(false);
  if (!std::exchange(ended_, true) && onEnded_) onEnded_();
  return true;
}

bool HalfCloseHold::atEnd() const {
  char byte = 0;
  // MSG_PEEK leaves the byte for the socket's own read; 0 is the end, -1 no data yet or an error.
  return ::recv(int(socket_->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}
