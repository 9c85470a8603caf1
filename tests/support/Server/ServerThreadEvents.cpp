/*
 * Serves the calling thread's events in slices of up to 20 ms until the condition holds or time
 * runs out.
 */
#include "ServerThreadEvents.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

bool ServerThreadEvents::serveUntil(const std::function<bool()>& met, double seconds) {
  QDeadlineTimer deadline(qint64(seconds * 1000));
  while (!met() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asked once more, since the last slice may have met it just as the deadline passed.
  return met();
}
