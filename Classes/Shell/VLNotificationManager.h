#pragma once
// Registers the application for notifications through the push kit: badge, sound and alert, and from system
// version 8 on the interactive category "category1" with its "Accept" and "Reject" actions. The first-use
// guide asks for it when it is built.

#include "Kits/PushNotificationCategory.h"

#include <QList>
#include <QString>
#include <memory>

class VLNotificationManager {
public:
  using Action = PushNotificationAction;
  static inline const QString kCategoryIdentifier = QStringLiteral("category1");

  static std::shared_ptr<VLNotificationManager> shareInstance();

  VLNotificationManager() = default;
  VLNotificationManager(const VLNotificationManager&) = delete;
  VLNotificationManager& operator=(const VLNotificationManager&) = delete;

  void push();
  bool isAllowedNotification() const;

  // The actions of "category1", in order.
  static QList<Action> categoryActions();
};
