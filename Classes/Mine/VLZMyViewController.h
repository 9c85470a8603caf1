#pragma once
// The "我" tab root, made by the root tab controller and wrapped in its navigation controller: one grouped table
// of a profile row and the rows of the user's own pages (sections of 1, 3, 1 and 5 rows). The profile row,
// "日积Vorla" and "邀请码" present the login screen when nobody is logged in; the page asked for is not opened
// after the login. It marks itself visible when about to appear and, while it is the visible tab, pushes an
// article from a push on "ClickOneRemote"; "USER_RELOGIN_SUCCEED" refreshes the profile row.
//
// The profile row shows "匿名用户" and the default avatar for a logged-in user without a name or an avatar; they
// are shown only, never written into the session record (which is archived and later saved by the personal
// data screen). The avatar of a login arrives after the login's answer; the profile row shows it when it does.

#include "Account/VLRegisterAndLoginDelegate.h"
#include "Foundation/Subscription.h"
#include "Other/VLRequestSender.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <memory>

struct Notification;
class UIImage;
class VLShareView;
class VLZMyTableViewCell;

class VLZMyViewController : public UIViewController,
                            public UITableViewDataSource,
                            public UITableViewDelegate,
                            public VLRegisterAndLoginDelegate {
public:
  static inline const QString kDefaultAvatar = QStringLiteral("默认头像-大有阴影");

  VLZMyViewController();

  // Made on first use: the whole screen's content. The settings screen reloads its profile row.
  std::shared_ptr<UITableView> tableView();
  // The row titles by section (section 2 also names the points shop, whose row is not shown).
  static QString titleAt(const NSIndexPath& indexPath);

  // Row actions.
  void personLogin();
  void pushMySubscribe();
  void pushCollection();
  void pushFooter();
  void pushDayAccumulateVorla();
  void pushShop();
  void systemSetting();
  void share();
  void shareSucceed(const QString& address);
  void invationCode();
  void pushFeedBack();
  void pushAboutVorla();
  // The bar's "会话": the conversation list, or the login screen while nobody is logged in.
  void pushChatList();

  // The login screen as the tab and the settings open it: style 1, presented over `opener`, animated.
  static void presentLogin(UIViewController& opener, std::weak_ptr<VLRegisterAndLoginDelegate> delegate);

  // After a logout on the personal data screen: the profile row shows the logged-out content.
  void getOutLogin();
  // After a profile save: the profile cell shows the session's name and avatar.
  void profileSaved();
  // The profile row's avatar for the login state of now.
  static std::shared_ptr<UIImage> profileAvatar();

  // VLRegisterAndLoginDelegate (also "USER_RELOGIN_SUCCEED"):
  void getLogin() override;

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  QString className() const override { return QStringLiteral("VLZMyViewController"); }

  // UITableViewDataSource:
  qint64 numberOfSectionsInTableView(UITableView& tableView) override { return 4; }
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override;
  std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, qint64 section) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
  void clickOneRemote(const Notification& notification);
  void addNavigationItem();
  // The dark bar with white items ("会话"), whatever the screens pushed over the tab left on it.
  void dressBar();
  void presentLogin();
  void push(const std::shared_ptr<UIViewController>& screen);
  void fillProfileCell(VLZMyTableViewCell& cell);
  std::shared_ptr<VLZMyTableViewCell> profileCell();

  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<VLShareView> shareView_;
  Subscription clickOneRemoteSubscription_;
  Subscription reloginSubscription_;
  Subscription photoSubscription_;
  VLRequestSender requests_{this};
};
