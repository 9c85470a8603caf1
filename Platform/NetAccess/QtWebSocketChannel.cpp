/*
 * Wraps one QWebSocket: the constructor sets the size limits and connects the given handlers, then
 * open starts the connection and the socket's signals drive the handlers. The socket is also the
 * context object callers get, and it outlives the channel until its deferred deletion runs.
 */
#include "QtWebSocketChannel.h"

#include <QByteArray>
#include <QWebSocket>

QtWebSocketChannel::QtWebSocketChannel(qint64 maxFrameBytes, qint64 maxMessageBytes, Handlers handlers)
    : socket_(new QWebSocket) {
  socket_->setMaxAllowedIncomingFrameSize(quint64(maxFrameBytes));
  socket_->setMaxAllowedIncomingMessageSize(quint64(maxMessageBytes));
  if (handlers.connected) QObject::connect(socket_, &QWebSocket::connected, socket_, std::move(handlers.connected));
  if (handlers.textReceived)
    QObject::connect(socket_, &QWebSocket::textMessageReceived, socket_, std::move(handlers.textReceived));
  if (handlers.binaryReceived) {
    // Only the byte count is passed on: a 300-byte message calls the handler with 300.
    QObject::connect(socket_, &QWebSocket::binaryMessageReceived, socket_,
                     [received = std::move(handlers.binaryReceived)](const QByteArray& bytes) { received(bytes.size()); });
  }
  if (handlers.disconnected)
    QObject::connect(socket_, &QWebSocket::disconnected, socket_, std::move(handlers.disconnected));
  if (handlers.failed) {
    QObject::connect(socket_, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), socket_,
                     [failed = std::move(handlers.failed)](QAbstractSocket::SocketError) { failed(); });
  }
}

QtWebSocketChannel::~QtWebSocketChannel() {
  // Handlers go first, so nothing the socket emits before its deferred deletion reaches them.
  disconnectHandlers();
  socket_->deleteLater();
}

void QtWebSocketChannel::open(const QUrl& url) { socket_->open(url); }

void QtWebSocketChannel::abort() { socket_->abort(); }

// Cuts every connection from the socket's signals, including ones made elsewhere through
// context().
void QtWebSocketChannel::disconnectHandlers() { QObject::disconnect(socket_, nullptr, nullptr, nullptr); }

void QtWebSocketChannel::sendTextMessage(const QString& text) { socket_->sendTextMessage(text); }

void QtWebSocketChannel::flush() { socket_->flush(); }

QObject* QtWebSocketChannel::context() { return socket_; }
