#pragma once
// A message of the instant-messaging kit. Conversation types: 1 private, 2 discussion, 3 group, 4 chat room,
// 5 customer service, 6 system, 7 and 8 public service. The target id names the conversation as its owner sees
// it: the other user of a private chat or system notice, the discussion or group otherwise. The content is the
// JSON object of its kind, named by the object name.

#include <QJsonObject>
#include <QMetaType>
#include <QString>

enum class MessagingMessageKind {
  Text,                 // "VL:Text": "text"
  Picture,              // "VL:Picture": "thumbnail" and "original", base64 JPEG
  LocationShareStart,   // "VL:LocationStart"
  ContactNotification,  // "VL:ContactNtf": "operation", "sourceUserId", "targetUserId", "message"
  DiscussionNotice,     // "VL:DiscussionNtf": "operation", "operatorId", "discussion"
  Unknown,              // any other object name
};

enum class MessagingMessageDirection { Send = 1, Receive = 2 };

struct MessagingMessage {
  static inline const QString kText = QStringLiteral("VL:Text");
  static inline const QString kPicture = QStringLiteral("VL:Picture");
  static inline const QString kLocationShareStart = QStringLiteral("VL:LocationStart");
  static inline const QString kContactNotification = QStringLiteral("VL:ContactNtf");
  static inline const QString kDiscussionNotice = QStringLiteral("VL:DiscussionNtf");

  int conversationType = 1;
  QString targetId;
  QString senderUserId;
  qint64 messageId = 0;
  QString objectName = kText;
  QJsonObject content;
  qint64 sentTime = 0;  // milliseconds since 1970
  MessagingMessageDirection messageDirection = MessagingMessageDirection::Receive;

  // One's own message that the hub never took (its send failed): the store keeps it under a negative id.
  bool isUnsent() const { return messageId < 0 && messageDirection == MessagingMessageDirection::Send; }

  MessagingMessageKind kind() const;
  // One line for lists and alerts: the text, or the kind in brackets ("[图片]", ...).
  QString summary() const;
  // The text of a text message; empty for other kinds.
  QString text() const { return content.value(u"text").toString(); }
};

// The dispatch notification carries a received message as itself.
Q_DECLARE_METATYPE(MessagingMessage)
