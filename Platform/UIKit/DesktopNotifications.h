#pragma once
// Shows the application's presented local notifications through the desktop's notification service
// (org.freedesktop.Notifications on the session bus). A click raises the window, brings the application to the
// foreground and taps the notification (UIApplication::tapLocalNotification). Without a session bus or the
// service, notifications only stay in the application's list.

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
  void onActionInvoked(uint desktopId, const QString& action);
  void onClosed(uint desktopId, uint reason);

private:
  QWindow& window_;
  bool available_ = false;
  QHash<uint, qint64> identifiers_;  // the desktop's id -> the application's
};
