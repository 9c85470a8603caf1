#include "Kits/MessagingConnection.h"

#include "Foundation/RunLoop.h"
#include "Kits/MessagingErrorCode.h"

#include <QJsonDocument>
#include <QWebSocket>

MessagingConnection::MessagingConnection(EventHandler onEvent, LostHandler onLost)
    : onEvent_(std::move(onEvent)), onLost_(std::move(onLost)) {}

MessagingConnection::~MessagingConnection() { close(); }

void MessagingConnection::open(const QUrl& url, const QJsonObject& authFrame, Answer answered) {
  close();
  socket_ = std::make_unique<QWebSocket>();
  socket_->setMaxAllowedIncomingFrameSize(MessagingFrame::kMaxBytes);
  socket_->setMaxAllowedIncomingMessageSize(MessagingFrame::kMaxBytes);
  QWebSocket* socket = socket_.get();
  authId_ = nextId_++;
  pending_[authId_].answered = std::move(answered);
  RunLoop::main().beginExternalWork();
  pending_[authId_].timeout = RunLoop::main().schedule(kRequestSeconds, TimerModes::Common, [this, id = authId_] {
    finish(id, int(MessagingErrorCode::RequestTimeout), {});
    close();
  });
  queuedAuth_ = authFrame;
  QObject::connect(socket, &QWebSocket::connected, socket,
                   [this] { send(authId_, QStringLiteral("auth"), queuedAuth_); });
  QObject::connect(socket, &QWebSocket::textMessageReceived, socket, [this](const QString& text) { onText(text); });
  QObject::connect(socket, &QWebSocket::disconnected, socket, [this] { onDisconnected(); });
  QObject::connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), socket,
                   [this] { onDisconnected(); });
  socket->open(url);
}

void MessagingConnection::close() {
  if (socket_) {
    QObject::disconnect(socket_.get(), nullptr, nullptr, nullptr);
    socket_->abort();
    socket_.release()->deleteLater();
  }
  authenticated_ = false;
  failAll(int(MessagingErrorCode::ConnectionCancelled));
}

void MessagingConnection::request(const QString& op, QJsonObject arguments, Answer answered) {
  if (!socket_ || !authenticated_) {
    later(std::move(answered), int(MessagingErrorCode::NetworkUnavailable), {});
    return;
  }
  const qint64 id = nextId_++;
  pending_[id].answered = std::move(answered);
  RunLoop::main().beginExternalWork();
  pending_[id].timeout = RunLoop::main().schedule(
      kRequestSeconds, TimerModes::Common, [this, id] { finish(id, int(MessagingErrorCode::RequestTimeout), {}); });
  send(id, op, std::move(arguments));
}

void MessagingConnection::send(qint64 id, const QString& op, QJsonObject arguments) {
  arguments.insert(QStringLiteral("op"), op);
  arguments.insert(QStringLiteral("id"), id);
  socket_->sendTextMessage(QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact)));
}

void MessagingConnection::onText(const QString& text) {
  const auto frame = MessagingFrame::read(text.toUtf8());
  if (!frame) return;  // a hostile or garbled frame is dropped
  if (frame->kind != MessagingFrame::Kind::Answer) {
    if (authenticated_ && onEvent_) onEvent_(*frame);
    return;
  }
  if (frame->answerTo == authId_ && frame->code == 0) authenticated_ = true;
  finish(frame->answerTo, frame->code, frame->data);
}

void MessagingConnection::onDisconnected() {
  if (!socket_) return;
  const bool wasAuthenticated = authenticated_;
  QObject::disconnect(socket_.get(), nullptr, nullptr, nullptr);
  socket_.release()->deleteLater();
  authenticated_ = false;
  failAll(int(MessagingErrorCode::NetworkUnavailable));
  if (wasAuthenticated && onLost_) onLost_();
}

void MessagingConnection::finish(qint64 id, int code, const QJsonObject& data) {
  const auto found = pending_.find(id);
  if (found == pending_.end()) return;
  Answer answered = std::move(found->second.answered);
  pending_.erase(found);
  RunLoop::main().endExternalWork();
  later(std::move(answered), code, data);
}

void MessagingConnection::failAll(int code) {
  while (!pending_.empty()) finish(pending_.begin()->first, code, {});
}

void MessagingConnection::later(Answer answered, int code, const QJsonObject& data) {
  if (!answered) return;
  RunLoop::main().post([weak = weakFactory_.weakPtr(), answered = std::move(answered), code, data] {
    if (weak) answered(code, data);
  });
}
