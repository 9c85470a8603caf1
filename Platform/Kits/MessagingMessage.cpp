#include "Kits/MessagingMessage.h"

MessagingMessageKind MessagingMessage::kind() const {
  if (objectName == kText) return MessagingMessageKind::Text;
  if (objectName == kPicture) return MessagingMessageKind::Picture;
  if (objectName == kLocationShareStart) return MessagingMessageKind::LocationShareStart;
  if (objectName == kContactNotification) return MessagingMessageKind::ContactNotification;
  if (objectName == kDiscussionNotice) return MessagingMessageKind::DiscussionNotice;
  return MessagingMessageKind::Unknown;
}
