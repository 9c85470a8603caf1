#pragma once
// A bare WebSocket to the hub, for frames the kit would never send, and the answers among what it received.

#include "TestEnvironment.h"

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
        // The answer to a lone request comes alone.
        if (document.object().value("re").toInt() >= kRoundTripIds) {
          ++roundTripsAnswered_;
          return;
        }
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
  // Sends a request that changes nothing and waits for its answer, which is kept out of what was received: the
  // hub answers it after every frame it wrote to this connection before, so by then they have all arrived.
  bool roundTrip() {
    const int answered = roundTripsAnswered_;
    send(QJsonObject{
        {"op", "notify.get"}, {"id", kRoundTripIds + roundTripsSent_++}, {"type", 1}, {"targetId", "1105"}});
    return TestEnvironment::waitInRealTime([&] { return roundTripsAnswered_ > answered; }, 10.0);
  }
  QWebSocket socket;
  QList<QJsonObject> frames;   // the objects received, those of an array frame one by one
  QList<int> elementsPerText;  // for each text frame: 1 for an object, the length of an array
  bool closed = false;

private:
  static constexpr int kRoundTripIds = 1'000'000;  // far from the ids a case uses
  int roundTripsSent_ = 0;
  int roundTripsAnswered_ = 0;
};

// The (re, code) of each answer among the frames, in order.
inline QList<std::pair<int, int>> answersIn(const QList<QJsonObject>& frames) {
  QList<std::pair<int, int>> answers;
  for (const QJsonObject& frame : frames) {
    if (frame.contains("re")) answers.append({frame.value("re").toInt(-1), frame.value("code").toInt(-1)});
  }
  return answers;
}
