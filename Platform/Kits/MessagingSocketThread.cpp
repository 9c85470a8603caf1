#include "Kits/MessagingSocketThread.h"

#include "Foundation/RunLoop.h"
#include "Foundation/SystemLog.h"
#include "Network/NetAccessBackend.h"
#include "Network/NetAccessLoader.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

struct MessagingSocketThread::Reports {
  Handlers handlers;
  bool closed = false;
};

struct MessagingSocketThread::Socket {
  std::unique_ptr<WebSocketChannel> channel;
};

MessagingSocketThread::MessagingSocketThread(Handlers handlers)
    : reports_(std::make_shared<Reports>()),
      socket_(std::make_shared<Socket>()),
      thread_(std::make_unique<QThread>()),
      worker_(new QObject) {
  reports_->handlers = std::move(handlers);
  thread_->setObjectName(QStringLiteral("Messaging socket"));
  worker_->moveToThread(thread_.get());
  QObject::connect(thread_.get(), &QThread::finished, worker_, &QObject::deleteLater);
  thread_->start();
}

MessagingSocketThread::~MessagingSocketThread() {
  reports_->closed = true;
  // Waits for the socket to close: a queued close could be dropped by the thread's end, leaving it open.
  QMetaObject::invokeMethod(
      worker_,
      [socket = socket_] {
        if (!socket->channel) return;
        socket->channel->disconnectHandlers();
        socket->channel->abort();
        socket->channel.reset();
      },
      Qt::BlockingQueuedConnection);
  thread_->quit();
  thread_->wait();
}

void MessagingSocketThread::open(const QUrl& url) {
  onSocketThread([socket = socket_, reports = reports_, url] {
    auto lost = [reports] {
      report(reports, [](const Handlers& owner) {
        if (owner.lost) owner.lost();
      });
    };
    NetAccessBackend* backend = NetAccessLoader::backend();
    if (!backend) {
      lost();
      return;
    }
    WebSocketChannel::Handlers handlers;
    handlers.connected = [reports] {
      report(reports, [](const Handlers& owner) {
        if (owner.connected) owner.connected();
      });
    };
    handlers.textReceived = [reports](const QString& text) {
      // Outstanding until handed over, whether the main loop runs the report or drops it (a reset).
      RunLoop::main().beginExternalWork();
      auto handedOver = std::shared_ptr<void>(nullptr, [](void*) { RunLoop::main().endExternalWork(); });
      // A hostile or garbled text reads as nothing, or without its bad elements.
      auto frames = std::make_shared<const std::vector<MessagingFrame>>(MessagingFrame::readAll(text.toUtf8()));
      if (frames->empty()) {
        logDropped(reports, QStringLiteral("text"), text.size());
        return;
      }
      report(reports, [frames, handedOver](const Handlers& owner) {
        if (owner.framesReceived) owner.framesReceived(*frames);
      });
    };
    // The hub writes text frames only: anything else is dropped, and the connection carries on.
    handlers.binaryReceived = [reports](qint64 bytes) { logDropped(reports, QStringLiteral("binary"), bytes); };
    handlers.disconnected = lost;
    handlers.failed = lost;
    socket->channel = backend->makeWebSocket(MessagingFrame::kMaxBytes, MessagingFrame::kMaxBytes, std::move(handlers));
    socket->channel->open(url);
  });
}

void MessagingSocketThread::logDropped(std::shared_ptr<Reports> reports, const QString& kind, qint64 size) {
  report(std::move(reports), [kind, size](const Handlers&) {
    NSLog(QStringLiteral("Messaging: dropped a %1 frame from the hub that does not read (%2 characters or bytes)")
              .arg(kind)
              .arg(size));
  });
}

void MessagingSocketThread::report(std::shared_ptr<Reports> reports, std::function<void(const Handlers&)> deliver) {
  RunLoop::main().post([reports = std::move(reports), deliver = std::move(deliver)] {
    if (!reports->closed) deliver(reports->handlers);
  });
}

void MessagingSocketThread::send(QByteArray utf8) {
  onSocketThread([socket = socket_, utf8 = std::move(utf8)] {
    if (!socket->channel) return;
    socket->channel->sendTextMessage(QString::fromUtf8(utf8));
    // Written now rather than when the thread next looks at its sockets, after every other frame queued for it.
    socket->channel->flush();
  });
}

void MessagingSocketThread::onSocketThread(std::function<void()> work) {
  QMetaObject::invokeMethod(worker_, std::move(work), Qt::QueuedConnection);
}
