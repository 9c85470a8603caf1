#pragma once
// The "精选" tab root, made by the root tab controller and wrapped in its navigation controller. As a tab root it
// marks itself visible when about to appear, pushes an article from a push (at load, and on "ClickOneRemote"
// while it is the visible tab), presents the login screen on "chongxindenglu" and carries the subscribe button
// on its navigation bar. As the channel container it keeps, per channel page, whether the page must reload its
// first page: one list for a logged-in user, one for a logged-out user, one for a lost network.

#include "Foundation/Subscription.h"
#include "UIKit/UIViewController.h"

#include <array>
#include <vector>

struct Notification;

class VLMainViewController : public UIViewController {
public:
  // Channel pages: 0 recommend, 1 subject, 2 ability, 3 planning, 4 interest.
  static constexpr int kPageCount = 5;

  VLMainViewController();

  // Whether page `page`, just settled on, must announce "FOCUS_UPDATE_%d": with the network, by the stale list
  // of the login state; without it, by the lost-network list. Clears the flag it used. Out-of-range pages: false.
  bool takePageRefresh(int page, bool reachable, bool loggedIn);

  // The subscribe button: an analytics event, then the subscription screen on its channels segment.
  void subscribe();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("VLMainViewController"); }

private:
  using PageFlags = std::array<bool, kPageCount>;

  void localRelogin(const Notification& notification);
  void userReloginSucceed(const Notification& notification);
  void notReachable(const Notification& notification);
  void clickOneRemote(const Notification& notification);
  void presentLogin(const Notification& notification);
  void addSubscribeButton();

  // Every page starts stale in all three lists.
  PageFlags loggedInStale_{true, true, true, true, true};
  PageFlags loggedOutStale_{true, true, true, true, true};
  PageFlags lostNetwork_{true, true, true, true, true};
  std::vector<Subscription> subscriptions_;
};
