#pragma once
// One row of the kit's conversation list. A normal row is one conversation; a folded row stands for every
// conversation of a folded type (its type, and the target id and title of the newest of them; unread counts
// added up); a custom row is one the application draws through the list's hooks (a system conversation whose
// last message is a contact notification comes as one). `extend` is the application's own object.

#include "Kits/MessagingMessage.h"

#include <QString>
#include <any>

enum class MessagingKitConversationModelKind { Normal = 1, Folded = 2, Custom = 3 };

struct MessagingKitConversationModel {
  MessagingKitConversationModelKind conversationModelType = MessagingKitConversationModelKind::Normal;
  int conversationType = 1;
  QString targetId;
  QString conversationTitle;
  int unreadMessageCount = 0;
  bool isTop = false;
  MessagingMessage lastestMessage;
  qint64 sentTime = 0;  // milliseconds since 1970
  QString senderUserId;
  std::any extend;
};
