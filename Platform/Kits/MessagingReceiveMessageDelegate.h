#pragma once
// Told of every message the instant-messaging kit receives, with the number still to come in this batch.

#include "Kits/MessagingMessage.h"

class MessagingReceiveMessageDelegate {
public:
  virtual ~MessagingReceiveMessageDelegate() = default;
  virtual void onReceived(const MessagingMessage& message, int left) = 0;
};
