#pragma once
// One message as the kit's conversation screen lists it: the kit's message, where its sending stands, and
// whether a time separator shows above it. A message being sent or failed has no hub id yet; its local key
// tells it apart until then.

#include "Kits/MessagingMessage.h"

#include <QString>

enum class MessagingKitSentStatus { Sending, Sent, Failed, Received };

struct MessagingKitMessageModel {
  MessagingMessage message;
  MessagingKitSentStatus sentStatus = MessagingKitSentStatus::Received;
  bool isDisplayMessageTime = false;
  quint64 localKey = 0;

  MessagingMessageKind kind() const { return message.kind(); }
  bool isOwn() const { return message.messageDirection == MessagingMessageDirection::Send; }
};
