#pragma once
// A message the hub relays from a sender, with the fields of the hub's message format. Its JSON is written once
// for every recipient, its members written around the content's JSON text; the whole object form is made only for
// a message that is held for someone offline.

#include <QByteArray>
#include <QJsonObject>
#include <QString>

struct MessagingRelayedMessage {
  int type = 0;
  QString targetId;
  QString senderUserId;
  QString objectName;
  // The content object's JSON text: its own bytes in the request when read directly, otherwise Qt's object of it
  // (kept in `contentObject`) written compact.
  QByteArray content = QByteArrayLiteral("{}");
  QJsonObject contentObject;
  qint64 messageId = 0;
  qint64 sentTime = 0;

  // The message event that carries it, `{"ev":"message","left":n,"message":...}`, written in one block: the
  // message's compact JSON around the content's text, the same members as toJson().
  QByteArray event(qsizetype left) const;
  QJsonObject toJson() const;
  // An event's members up to its message, which comes next and is followed by '}'.
  static void appendEventHead(QByteArray& event, qsizetype left);
};
