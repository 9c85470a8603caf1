#pragma once
// One messaging socket on a thread of its own. The socket's frames are masked, written, read and decoded there,
// and each text the hub sends is read into its frames there too, so that a burst of messages costs the main
// thread only what the kit does with them. What the socket reports reaches the owner on the main run loop, in the
// order it happened, and nothing does once this object has gone: its destructor closes the socket and ends the
// thread before it returns. A text read but not yet handed over counts as outstanding work of the main run loop.

#include "Kits/MessagingFrame.h"

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class QThread;

class MessagingSocketThread {
public:
  struct Handlers {
    std::function<void()> connected;
    std::function<void(const std::vector<MessagingFrame>& frames)> framesReceived;
    // The socket closed or could not open (also when the network plugin cannot be opened); may come twice.
    std::function<void()> lost;
  };

  explicit MessagingSocketThread(Handlers handlers);
  ~MessagingSocketThread();
  MessagingSocketThread(const MessagingSocketThread&) = delete;
  MessagingSocketThread& operator=(const MessagingSocketThread&) = delete;

  void open(const QUrl& url);
  // A text frame of `utf8`, sent as soon as the socket's thread takes it.
  void send(QByteArray utf8);

private:
  struct Reports;
  struct Socket;

  // Runs `work` on the socket's thread, after everything asked before it.
  void onSocketThread(std::function<void()> work);
  // From the socket's thread: runs `deliver` on the main thread, where alone the owner's handlers and `closed`
  // are read, unless the owner has closed by then.
  static void report(std::shared_ptr<Reports> reports, std::function<void(const Handlers& owner)> deliver);
  // Logs, on the main thread, a frame from the hub that was dropped because it does not read.
  static void logDropped(std::shared_ptr<Reports> reports, const QString& kind, qint64 size);

  std::shared_ptr<Reports> reports_;  // main thread only
  std::shared_ptr<Socket> socket_;    // the socket's thread only
  std::unique_ptr<QThread> thread_;
  QObject* worker_ = nullptr;  // lives on the thread: the receiver of the work sent there
};
