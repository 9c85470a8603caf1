#pragma once
// The "我" tab root, made by the root tab controller and wrapped in its navigation controller. It marks itself
// visible when about to appear and, while it is the visible tab, pushes an article from a push on
// "ClickOneRemote". The profile header and the rows of the user's own pages fill this screen.

#include "Foundation/Subscription.h"
#include "UIKit/UIViewController.h"

struct Notification;

class VLZMyViewController : public UIViewController {
public:
  VLZMyViewController();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("VLZMyViewController"); }

private:
  void clickOneRemote(const Notification& notification);

  Subscription clickOneRemoteSubscription_;
};
