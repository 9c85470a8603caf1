#pragma once
// An administrator notice to the signed-in user: who sent it, when ("yyyy-MM-dd HH:mm:ss") and its text. A notice
// is a value: every answer makes new ones.

#include "Kits/CommunityUser.h"

#include <QString>
#include <memory>

struct CommunityNotification {
  QString notificationId;
  CommunityUserRef sender;
  QString create_time;
  QString text;
};

using CommunityNotificationRef = std::shared_ptr<CommunityNotification>;
