/*
 * Picks one of two push kit registration calls by system version. Both push() and
 * isAllowedNotification() branch on the same version test, so the permission query reads the
 * setting that belongs to the registration used.
 */
#include "VLNotificationManager.h"

#include "Kits/PushKit.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIDevice.h"
#include "UIKit/UIUserNotificationSettings.h"

namespace {

constexpr int kManagerBadgeSoundAlert =
    UIUserNotificationSettings::Badge | UIUserNotificationSettings::Sound | UIUserNotificationSettings::Alert;

// Version 8.0 itself already takes the newer path; 7.1 takes the older one, which has no
// categories.
bool hasUserNotificationSettings() { return UIDevice::currentDevice().systemVersionNumber() >= 8.0; }

}  // namespace

std::shared_ptr<VLNotificationManager> VLNotificationManager::shareInstance() {
  static const auto instance = std::make_shared<VLNotificationManager>();
  return instance;
}

QList<VLNotificationManager::Action> VLNotificationManager::categoryActions() {
  return {{QStringLiteral("action1_identifier"), QStringLiteral("Accept"), PushNotificationActivationMode::Foreground,
           false, false},
          {QStringLiteral("action2_identifier"), QStringLiteral("Reject"), PushNotificationActivationMode::Background,
           true, true}};
}

void VLNotificationManager::push() {
  if (hasUserNotificationSettings()) {
    PushKit::registerForNotificationsWithCategories(kManagerBadgeSoundAlert, {{kCategoryIdentifier, categoryActions()}});
  } else {
    PushKit::registerForRemoteNotificationTypes(kManagerBadgeSoundAlert);
  }
  PushKit::setLogEnabled(true);
}

// One granted type is enough: a user who left only badges on still counts as allowed, and only an
// empty mask gives false.
bool VLNotificationManager::isAllowedNotification() const {
  auto& application = UIApplication::sharedApplication();
  if (hasUserNotificationSettings()) return application.currentUserNotificationSettings().types != 0;
  return application.enabledRemoteNotificationTypes() != 0;
}
