#include "ZelStoryboard.h"

#include "ZelAddFriendViewController.h"
#include "ZelPersonDetailViewController.h"

#include "Foundation/SystemLog.h"

std::shared_ptr<UIViewController> ZelStoryboard::instantiateViewControllerWithIdentifier(const QString& identifier) {
  if (identifier == u"ZelPersonDetailViewController") return std::make_shared<ZelPersonDetailViewController>();
  if (identifier == u"ZelAddFriendViewController") return std::make_shared<ZelAddFriendViewController>();
  NSLog(QStringLiteral("Storyboard (Main) doesn't contain a view controller with identifier '%1'").arg(identifier));
  return nullptr;
}
