/*
 * A WebSocket channel that owns its socket and forwards the socket's signals to handlers given at
 * construction; `context` exposes that same socket as a QObject.
 */
#pragma once
// A channel over a QWebSocket.

#include "Network/NetAccessBackend.h"

class QWebSocket;

class QtWebSocketChannel : public WebSocketChannel {
public:
  QtWebSocketChannel(qint64 maxFrameBytes, qint64 maxMessageBytes, Handlers handlers);
  ~QtWebSocketChannel() override;

  void open(const QUrl& url) override;
  void abort() override;
  void disconnectHandlers() override;
  void sendTextMessage(const QString& text) override;
  void flush() override;
  QObject* context() override;

private:
  QWebSocket* socket_;
};
