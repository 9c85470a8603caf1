#pragma once
// The "话题" tab root. The community kit's feeds entry point makes it (registerFeedsEntryPoint installs that
// maker) and the root tab controller wraps it in its navigation controller. It marks itself visible when about
// to appear and, while it is the visible tab, pushes an article from a push on "ClickOneRemote". The feed list
// of the community fills this screen.

#include "Foundation/Subscription.h"
#include "UIKit/UIViewController.h"

struct Notification;

class TaviHomeFeedViewController : public UIViewController {
public:
  TaviHomeFeedViewController();

  // Makes CommunityKit::feedsViewController() answer a new TaviHomeFeedViewController.
  static void registerFeedsEntryPoint();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("TaviHomeFeedViewController"); }

private:
  void clickOneRemote(const Notification& notification);

  Subscription clickOneRemoteSubscription_;
};
