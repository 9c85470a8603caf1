#pragma once
// The chat's two scenes of the storyboard "Main", made through their routes (ZelPersonDetailRoute,
// ZelAddFriendRoute) by their identifiers: "ZelPersonDetailViewController" and "ZelAddFriendViewController". Any
// other identifier makes nothing.

#include "UIKit/UIViewController.h"

#include <QString>
#include <memory>

class ZelStoryboard {
public:
  ZelStoryboard() = delete;

  static std::shared_ptr<UIViewController> instantiateViewControllerWithIdentifier(const QString& identifier);
};
