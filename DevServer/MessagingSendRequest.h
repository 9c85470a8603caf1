#pragma once
// The arguments of a "send" request, as the hub checks them before relaying the message: read from the frame's
// text directly (MessagingRequestReader) or from Qt's object of it.

#include "MessagingRelayedMessage.h"

#include <QtGlobal>

struct MessagingSendRequest {
  MessagingRelayedMessage message;  // its type, target, object name and content as sent
  qsizetype textLength = 0;         // the content's "text" string, in UTF-16 units (0 when it has none)
  qsizetype pictureLength = 0;      // the longer of its "thumbnail" and "original" strings
  QString clientMessageId;          // the sender's own id for the message, the same when it sends it again
};
