#pragma once
// A conversation as the instant-messaging kit keeps it: type (MessagingMessage's codes), target id, pinned flag,
// unread count, draft, and its last message with the time it was sent (ms since 1970) and its sender. A discussion's
// or group's record carries the last name the hub gave for it (kept across launches), empty before any.

#include "Kits/MessagingMessage.h"

#include <QString>

struct MessagingConversation {
  int conversationType = 1;
  QString targetId;
  bool isTop = false;
  int unreadMessageCount = 0;
  QString draft;
  MessagingMessage lastestMessage;
  qint64 sentTime = 0;
  QString senderUserId;
  QString conversationTitle;
};
