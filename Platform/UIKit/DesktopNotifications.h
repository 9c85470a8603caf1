#pragma once
// Shows the application's presented local notifications through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). A click raises and activates the window, minimised or only
// behind others (a shown window stays mapped, so it never flashes), brings the application to the foreground and
// taps the notification (UIApplication::tapLocalNotification). A notification that replaces another replaces it on
// the desktop as well. Without a session bus or the service, notifications only stay in the application's list.

#include "UILocalNotification.h"

#include <QHash>
#include <QObject>

class QWindow;

class DesktopNotifications : public QObject {
  Q_OBJECT

public:
  explicit DesktopNotifications(QWindow& window);
  ~DesktopNotifications() override;

  bool isAvailable() const { return available_; }
  void show(const UILocalNotification& notification);

private Q_SLOTS:
  void onActivationToken(uint desktopId, const QString& token);
  void onActionInvoked(uint desktopId, const QString& action);
  void onClosed(uint desktopId, uint reason);

private:
  // Desktops keep a program the user is not using from taking the focus; `activationToken` is the notification
  // service's word that the click was the user's.
  void bringWindowForward(const QString& activationToken);

  QWindow& window_;
  bool available_ = false;
  QHash<uint, qint64> identifiers_;         // the desktop's id -> the application's
  QHash<uint, QString> activationTokens_;  // the desktop's id -> the token its click came with
};
