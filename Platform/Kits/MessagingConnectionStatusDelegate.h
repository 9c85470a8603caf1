#pragma once
// Told of every change of the instant-messaging kit's connection, on the main run loop.

#include "Kits/MessagingConnectionStatus.h"

class MessagingConnectionStatusDelegate {
public:
  virtual ~MessagingConnectionStatusDelegate() = default;
  virtual void onConnectionStatusChanged(MessagingConnectionStatus status) = 0;
};
