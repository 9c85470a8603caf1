#pragma once
// What the application asks to be allowed for notifications: the types (badge 1, sound 2, alert 4, as flags)
// and the identifiers of its interactive categories.

#include <QStringList>

struct UIUserNotificationSettings {
  enum Type : int { None = 0, Badge = 1 << 0, Sound = 1 << 1, Alert = 1 << 2 };

  int types = None;
  QStringList categoryIdentifiers;

  bool operator==(const UIUserNotificationSettings&) const = default;
};
