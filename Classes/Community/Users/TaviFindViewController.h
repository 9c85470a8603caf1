#pragma once
// "发现", the community's discover menu: nine entries in three sections ("推荐", "我的", "其它") that each push
// their screen on the menu's navigation controller, and a "通知" button laid on that controller's navigation bar
// (only while the menu is visible, one per appearance) that pushes the administrator notices. Red dots follow the
// community session's unread record: the button's while administrator notices are unread, the "我的消息"
// entry's while mentions, comments or likes are; the menu reads the record on each appearance and never changes
// it, and tapping the button or the entry hides its dot until the next appearance. "个人中心" passes the
// community login gate when nobody is signed in to the community.
//
// Openers push a plain instance on a navigation controller.

#include "Community/Feeds/TaviViewController.h"
#include "Foundation/Subscription.h"
#include "UIKit/UIButton.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"

class TaviFindViewController : public TaviViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("FindTableViewCell");
  static inline const QString kUnreadRefreshNotification =
      QStringLiteral("kTaviUnreadNotificationRefreshNotification");
  static constexpr double kRowHeight = 55;
  static constexpr qint64 kPageCount = 20;

  std::shared_ptr<UITableView> tableView() const { return tableView_; }
  // The "通知" button on the navigation bar while the menu is visible.
  std::shared_ptr<UIButton> rightButton() const { return rightButton_; }
  std::shared_ptr<UIView> systemNotificationView() const { return systemNotificationView_; }
  // Made the first time a mention, comment or like is unread.
  std::shared_ptr<UIView> userMessageView() const { return userMessageView_; }

  // The entries' actions, in the menu's order, and the "通知" button's.
  void tranToCircleFriends();
  void tranToNearby();
  void tranToRealTimeFeeds();
  void tranToUsersRecommend();
  void tranToTopicsRecommend();
  void tranToUsersFavourites();
  void tranToUsersNewaNotice();
  void tranToUserCenter();
  void tranToSetting();
  void noticeVc();

  // Reads the unread record again: the button's dot, then the rows (which place the entry's dot).
  void refreshNoticeItemViews();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  // The menu fills the view below the bar, so its last entries scroll into sight.
  void viewDidLayoutSubviews() override;
  QString className() const override { return QStringLiteral("TaviFindViewController"); }

  // UITableViewDataSource:
  qint64 numberOfSectionsInTableView(UITableView& tableView) override;
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, qint64 section) override;
  void willDisplayCell(UITableView& tableView, UITableViewCell& cell, const NSIndexPath& forRowAtIndexPath) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
  void layNoticeButton();
  void placeUserMessageDot(UITableViewCell& cell, const UIView& nameLabel);
  std::shared_ptr<UIView> headViewWithTitle(const QString& title, double viewHeight) const;
  void pushScreen(const std::shared_ptr<UIViewController>& screen);

  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<UIButton> rightButton_;
  std::shared_ptr<UIView> systemNotificationView_;
  std::shared_ptr<UIView> userMessageView_;
  Subscription unreadRefreshSubscription_;
};
