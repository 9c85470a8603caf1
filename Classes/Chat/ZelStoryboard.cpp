/*
 * Compares the identifier with each route's name, case-sensitively, and has VLRoutes build the
 * match; an unknown one is logged and gives null, which callers must expect.
 */
#include "ZelStoryboard.h"

#include "Foundation/SystemLog.h"
#include "Other/VLRoutes.h"

std::shared_ptr<UIViewController> ZelStoryboard::instantiateViewControllerWithIdentifier(const QString& identifier) {
  if (identifier == QLatin1String(ZelPersonDetailRoute::kName)) return VLRoutes::make(ZelPersonDetailRoute{});
  if (identifier == QLatin1String(ZelAddFriendRoute::kName)) return VLRoutes::make(ZelAddFriendRoute{});
  NSLog(QStringLiteral("Storyboard (Main) doesn't contain a view controller with identifier '%1'").arg(identifier));
  return nullptr;
}
