#pragma once
// A hub that misbehaves as a broken or hostile server would: it takes any token, names the user as told, answers
// every other request 0, and drops each connection right after its login, or sends the frames it was given (text
// or binary) after the client's sync. Its first connections may be closed as they come (a network drop) or have
// their login never answered (a hub that stalls). It records when each connection came, on the run loop's clock.

#include "Foundation/RunLoop.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QVariant>
#include <QWebSocket>
#include <QWebSocketServer>
#include <memory>
#include <vector>

class MessagingHostileHub {
public:
  MessagingHostileHub() { server_.listen(QHostAddress::LocalHost); }
  ~MessagingHostileHub() { dropAll(); }

  QString url() const { return QStringLiteral("ws://127.0.0.1:%1/messaging/hub").arg(server_.serverPort()); }

  // What the answer to `auth` gives as "userId" (a string, or any JSON value).
  QJsonValue userId = QStringLiteral("1001");
  // Sent after the answer to each sync: a QString goes as a text frame, a QByteArray as a binary one.
  QList<QVariant> afterLogin;
  bool dropsAfterLogin = false;
  // So many of the first connections are closed at once, before their login reaches the hub.
  size_t closesFirst = 0;
  // So many of the first logins get no answer; their connections stay open.
  size_t stallsFirst = 0;
  size_t loginCount = 0;
  std::vector<double> connectedAt;
  size_t closedCount = 0;  // connections ended, by either side

  void dropAll() {
    for (QWebSocket* socket : std::exchange(sockets_, {})) {
      socket->abort();
      socket->deleteLater();
    }
  }

  static QString messageEvent(qint64 messageId, const QString& senderUserId, const QString& text) {
    const QJsonObject message{{"messageId", messageId},    {"type", 1},
                              {"targetId", senderUserId},  {"senderUserId", senderUserId},
                              {"objectName", "VL:Text"},   {"content", QJsonObject{{"text", text}}},
                              {"sentTime", 1700000000000 + messageId}};
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{"ev", "message"}, {"message", message}, {"left", 0}}).toJson(QJsonDocument::Compact));
  }

private:
  void accept() {
    while (QWebSocket* socket = server_.nextPendingConnection()) {
      connectedAt.push_back(RunLoop::main().now());
      sockets_.append(socket);
      // A text in one frame: Qt's reader refuses a text whose fragments split a character (close code 1007).
      socket->setOutgoingFrameSize(8 * 1024 * 1024);
      QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                       [this, socket](const QString& text) { answer(*socket, text); });
      QObject::connect(socket, &QWebSocket::disconnected, socket, [this, socket] {
        ++closedCount;
        sockets_.removeAll(socket);
        socket->deleteLater();
      });
      if (connectedAt.size() <= closesFirst) socket->abort();
    }
  }

  void answer(QWebSocket& socket, const QString& text) {
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    const QJsonArray requests = document.isArray() ? document.array() : QJsonArray{document.object()};
    for (const QJsonValue& request : requests) {
      const QJsonObject frame = request.toObject();
      const bool login = frame.value("op") == "auth";
      if (login && ++loginCount <= stallsFirst) continue;
      QJsonObject reply{{"re", frame.value("id")}, {"code", 0}};
      if (login) reply.insert("data", QJsonObject{{"userId", userId}});
      socket.sendTextMessage(QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact)));
      if (login && dropsAfterLogin) {
        socket.flush();
        socket.close();
        return;
      }
      // As the real hub does, messages come once the client asked for them.
      if (frame.value("op") != "sync") continue;
      for (const QVariant& sent : afterLogin) {
        if (sent.typeId() == QMetaType::QByteArray) socket.sendBinaryMessage(sent.toByteArray());
        else socket.sendTextMessage(sent.toString());
      }
      socket.flush();
    }
  }

  QWebSocketServer server_{QStringLiteral("hostile hub"), QWebSocketServer::NonSecureMode};
  QList<QWebSocket*> sockets_;
  bool connected_ = QObject::connect(&server_, &QWebSocketServer::newConnection, &server_, [this] { accept(); });
};
