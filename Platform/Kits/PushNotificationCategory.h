#pragma once
// An interactive notification category as the application registers it with the push kit: its identifier and
// its actions, in the order the notification shows them. Plain values.

#include <QList>
#include <QString>

enum class PushNotificationActivationMode : int { Foreground = 0, Background = 1 };

struct PushNotificationAction {
  QString identifier;
  QString title;
  PushNotificationActivationMode activationMode = PushNotificationActivationMode::Foreground;
  bool authenticationRequired = false;
  bool destructive = false;

  bool operator==(const PushNotificationAction&) const = default;
};

struct PushNotificationCategory {
  QString identifier;
  QList<PushNotificationAction> actions;

  bool operator==(const PushNotificationCategory&) const = default;
};
