/*
 * Derives a message's kind from its object name, and from the kind the short text that stands for
 * it.
 */
#include "Kits/MessagingMessage.h"

// Names must match exactly, including case. The content is not looked at, so a text message
// without "text" is still Text, with an empty text().
MessagingMessageKind MessagingMessage::kind() const {
  if (objectName == kText) return MessagingMessageKind::Text;
  if (objectName == kPicture) return MessagingMessageKind::Picture;
  if (objectName == kLocationShareStart) return MessagingMessageKind::LocationShareStart;
  if (objectName == kContactNotification) return MessagingMessageKind::ContactNotification;
  if (objectName == kDiscussionNotice) return MessagingMessageKind::DiscussionNotice;
  return MessagingMessageKind::Unknown;
}

QString MessagingMessage::summary() const {
  // Without a default case, compilers can warn when a new kind is not handled here.
  switch (kind()) {
    case MessagingMessageKind::Text: return text();
    case MessagingMessageKind::Picture: return QStringLiteral("[图片]");
    case MessagingMessageKind::LocationShareStart: return QStringLiteral("[位置共享]");
    case MessagingMessageKind::ContactNotification: return QStringLiteral("[好友请求]");
    case MessagingMessageKind::DiscussionNotice: return QStringLiteral("[讨论组通知]");
    case MessagingMessageKind::Unknown: break;
  }
  return QStringLiteral("[新消息]");
}
