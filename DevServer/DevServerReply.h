#pragma once
// What the DevServer answers: status, content type, body and extra header fields, optionally after a delay or
// never (silence), or a connection closed without an answer, or what work returns that runs away from the thread
// that answers requests (a picture's decoding). Handlers may return a JSON object or array directly. What
// answering changes beyond the answer is its effect, which a HEAD never runs.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <functional>
#include <utility>

struct DevServerReply {
  int status = 200;
  QByteArray contentType = "application/json";
  QByteArray body;
  QList<std::pair<QByteArray, QByteArray>> headers;
  double delay = 0.0;   // seconds of real time before the answer goes out
  bool silent = false;  // never answers; the connection is closed when the server resets or stops
  bool hangUp = false;  // closes the connection at once without an answer
  // When set, the answer is what this returns, run on the server's worker thread (DevServer::offThread), within
  // the share of the worker that workOwner (a user, or "" for whoever is none) has.
  std::function<DevServerReply()> work;
  QString workOwner;
  // What answering a GET changes (a list's first page marks what it counted unread as read, an article's details
  // count its read): the server runs it once the answer is made, unless the request is a HEAD, which is answered
  // as its GET and changes nothing. A handler that changes state changes it here, never as it answers.
  std::function<void()> effect;

  DevServerReply() = default;
  DevServerReply(const QJsonObject& object, int status = 200);
  DevServerReply(const QJsonArray& array, int status = 200);

  static DevServerReply json(const QJsonValue& value, int status = 200);
  static DevServerReply data(const QByteArray& contentType, const QByteArray& body, int status = 200);
  static DevServerReply html(const QString& text, int status = 200);
  // A status with a short plain-text body.
  static DevServerReply error(int status);
  static DevServerReply silence();
  static DevServerReply closeConnection();

  DevServerReply& withHeader(const QByteArray& name, const QByteArray& value);
  DevServerReply& withDelay(double seconds);
  DevServerReply& withEffect(std::function<void()> change);

  // What is written on the connection before the body: the status line, the fields and the body's length.
  QByteArray head() const;
};
