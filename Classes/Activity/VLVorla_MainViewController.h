#pragma once
// The "Vorla+" tab root, made by the root tab controller and wrapped in its navigation controller. It marks
// itself visible when about to appear and, while it is the visible tab, pushes an article from a push on
// "ClickOneRemote". The activities hub fills this screen.

#include "Foundation/Subscription.h"
#include "UIKit/UIViewController.h"

struct Notification;

class VLVorla_MainViewController : public UIViewController {
public:
  VLVorla_MainViewController();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("VLVorla_MainViewController"); }

private:
  void clickOneRemote(const Notification& notification);

  Subscription clickOneRemoteSubscription_;
};
