#pragma once
// The instant-messaging kit's stand-in for the hosted messaging service, scripted by tests and the demo. A
// token connects only when accepted here; an empty token is incorrect; any other unscripted token fails with
// NetworkUnavailable (no service is reachable). Events of the service (an incoming message, a login of the same
// account elsewhere) are raised here and reach the kit's delegates on the main run loop.

#include "Foundation/TestResetKey.h"
#include "Kits/MessagingMessage.h"

#include <QList>
#include <QString>

class MessagingBackend {
public:
  MessagingBackend() = delete;

  static void acceptToken(const QString& token, const QString& userId);
  static void failToken(const QString& token, int errorCode);
  static void markTokenIncorrect(const QString& token);

  enum class TokenAnswer { Accepted, Failed, Incorrect };
  struct ConnectAnswer {
    TokenAnswer answer = TokenAnswer::Failed;
    QString userId;
    int errorCode = 0;
  };
  static ConnectAnswer answerForToken(const QString& token);

  // Unread messages of a conversation type, as the service reports them.
  static void setUnreadCount(int conversationType, int count);
  static int unreadCount(int conversationType);

  // False when the kit is not connected: the service holds the message.
  static bool deliverIncomingMessage(const MessagingMessage& message);
  // The account logs in on another device: a connected kit goes offline. False when not connected.
  static bool kickOffline();

  static void setResponseDelay(double seconds);
  static double responseDelay();

  static void reset(TestResetKey);
};
