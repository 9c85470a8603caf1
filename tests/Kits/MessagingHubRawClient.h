#pragma once
// A bare WebSocket to the hub, for frames the kit would never send, and the answers among what it received.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QWebSocket>
#include <utility>

class RawClient {
public:
  explicit RawClient(const QString& url) {
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
      const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
      if (!document.isArray()) {
        frames.append(document.object());
        elementsPerText.append(1);
        return;
      }
      for (const QJsonValue& element : document.array()) frames.append(element.toObject());
      elementsPerText.append(int(document.array().size()));
    });
    QObject::connect(&socket, &QWebSocket::disconnected, [this] { closed = true; });
    socket.open(QUrl(url));
  }
  void send(const QJsonObject& frame) { socket.sendTextMessage(QJsonDocument(frame).toJson()); }
  void send(const QJsonArray& frame) { socket.sendTextMessage(QJsonDocument(frame).toJson()); }
  QWebSocket socket;
  QList<QJsonObject> frames;   // the objects received, those of an array frame one by one
  QList<int> elementsPerText;  // for each text frame: 1 for an object, the length of an array
  bool closed = false;
};

// The (re, code) of each answer among the frames, in order.
inline QList<std::pair<int, int>> answersIn(const QList<QJsonObject>& frames) {
  QList<std::pair<int, int>> answers;
  for (const QJsonObject& frame : frames) {
    if (frame.contains("re")) answers.append({frame.value("re").toInt(-1), frame.value("code").toInt(-1)});
  }
  return answers;
}
