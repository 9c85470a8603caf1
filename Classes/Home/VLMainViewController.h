#pragma once
// The "精选" tab root and channel container, made by the root tab controller and wrapped in its navigation
// controller. It shows the channel bar under the navigation bar and below it a horizontal pager of five
// screen-wide channel pages (recommend, subject, ability, planning, interest), owning their controllers. The
// recommend page is made with the container; the others when the pager first shows them.
//
// It decides when a channel page reloads: three five-slot flag lists mark the pages stale for a logged-in user,
// for a logged-out user and for a lost network (all set when the container is made; "USER_RELOGIN_SUCCEED",
// "LOCAL_RELOGIN" and "NotReachable" set one list each). When the pager comes more than half way onto page p
// whose flag is set in the list of the present state, it posts "FOCUS_UPDATE_%d" with p (never for page 0) and
// clears that flag. A logout ("LOCAL_RELOGIN") also empties every page of the account that left; after a logout and
// after a login the page in view (not page 0, which is the same for everybody) reloads at once. As a tab root it marks itself visible when about to appear, opens an article from a push
// (at load, and on "ClickOneRemote" while it is the visible tab), presents the login screen on "chongxindenglu"
// and carries the subscribe button. Pages 1 to 4 are added with addChannelPage.

#include "navViewsDelegate.h"

#include "Foundation/Subscription.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UIViewController.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

struct Notification;
class UIButton;
class VLHomeMainTableViewController;
class navViews;

class VLMainViewController : public UIViewController, public navViewsDelegate, public UIScrollViewDelegate {
public:
  // Channel pages: 0 recommend, 1 subject, 2 ability, 3 planning, 4 interest.
  static constexpr int kPageCount = 5;
  // The tab bar's height, which the channel lists leave free at the bottom of the pager.
  static constexpr CGFloat kTabBarRoom = 49;

  VLMainViewController();

  std::shared_ptr<UIScrollView> scrol() const { return scrol_; }
  std::shared_ptr<navViews> navView() const { return navView_; }
  std::shared_ptr<UIView> sliderView() const { return sliderView_; }
  std::shared_ptr<UIButton> oldButton() const { return oldButton_; }
  std::shared_ptr<VLHomeMainTableViewController> recViewController() const { return recViewController_; }
  // The page controllers in page order; a page whose screen is not made yet is null.
  const std::array<std::shared_ptr<UIViewController>, kPageCount>& tableVCArray() const { return tableVCArray_; }

  // Places a channel page's controller and list as page `index` (1 to 4) and registers it for
  // "FOCUS_UPDATE_%d" with `updateFocus`.
  void addChannelPage(int index, const std::shared_ptr<UIViewController>& page,
                      const std::shared_ptr<UIScrollView>& list, std::function<void()> updateFocus);

  // Whether page `page`, now current, must announce "FOCUS_UPDATE_%d": with the network, by the stale list
  // of the login state; without it, by the lost-network list. Clears the flag it used. Out-of-range pages: false.
  bool takePageRefresh(int page, bool reachable, bool loggedIn);

  // The subscribe button: an analytics event, then the subscription screen on its channels segment.
  void subscribe();
  void pushFindView() { subscribe(); }
  // The list heights follow the status bar: the in-call bar and a launch under it take 20 points each.
  void DidChangeStatusBarFrame();

  // navViewsDelegate, and the pager coming to rest: analytics per page (nothing for page 0).
  void changeMainTypeOneButton(quint64 index) override;
  void slideToTypeOneButton(quint64 index);

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLMainViewController"); }

  // UIScrollViewDelegate:
  void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

private:
  using PageFlags = std::array<bool, kPageCount>;

  void localRelogin(const Notification& notification);
  void userReloginSucceed(const Notification& notification);
  // Posts "FOCUS_UPDATE_%d" for the page in view (not page 0) and clears its flag in `flags`.
  void reloadShownPage(PageFlags& flags);
  void notReachable(const Notification& notification);
  void clickOneRemote(const Notification& notification);
  void presentLogin(const Notification& notification);
  void addNavigationItem();
  void addChannelBar();
  void addPager();
  void addRecommendPage();
  // The subject, ability, planning or interest page `index`, each reloading on its "FOCUS_UPDATE_%d", made the first
  // time the pager shows any of it, as a tab's view loads when first shown.
  void addChannelPageIfShown(int index);
  void addShownChannelPages(const CGPoint& offset);
  void placePage(int index, const std::shared_ptr<UIViewController>& page, const std::shared_ptr<UIScrollView>& list);
  void showNoNetworkOverlay();
  // Follows the pager: underline, selected title, scroll-to-top, and the stale page's reload notification.
  void pagerDidMove(const CGPoint& offset);
  int currentPage() const;
  void markVisible();
  // Pushes the article screen for the article-to-open record; false when there is none yet.
  bool pushArticleScreen(bool animated);

  std::shared_ptr<navViews> navView_;
  std::shared_ptr<UIView> sliderView_;
  std::shared_ptr<UIScrollView> scrol_;
  std::shared_ptr<UIButton> oldButton_;
  std::shared_ptr<VLHomeMainTableViewController> recViewController_;
  std::array<std::shared_ptr<UIViewController>, kPageCount> tableVCArray_;
  std::array<std::shared_ptr<UIScrollView>, kPageCount> pageLists_;
  CGFloat pagerHeight_ = 0;

  // Every page starts stale in all three lists.
  PageFlags isFirstusing_{true, true, true, true, true};
  PageFlags isNoLoginFirstusing_{true, true, true, true, true};
  PageFlags NotReachable_{true, true, true, true, true};
  std::vector<Subscription> subscriptions_;
};
