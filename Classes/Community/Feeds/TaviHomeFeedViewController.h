#pragma once
// The root of the "话题" tab: every topic of the community, one
// TaviFilterTopicsViewCell each, refreshed on each appearance and pull, under a
// bar whose message icon carries a red dot while the user has unread received
// comments or likes. Opening a topic or the message box needs the application's
// login and a community uid: the login screen comes instead until both are
// there (the user taps again after logging in); a session the service ended
// (10005) leaves the topics shown as to a logged-out user. On leaving, the application
// user's name and photo go to the community profile. While it is the visible
// tab it pushes an article from a push on "ClickOneRemote". The community kit's
// feeds entry point makes it (registerFeedsEntryPoint installs that maker) and
// the root tab controller wraps it in its navigation controller.

#include "Account/VLRegisterAndLoginDelegate.h"
#include "Foundation/Subscription.h"
#include "Kits/CommunityTopic.h"
#include "UIKit/UIGestureRecognizer.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <QJsonValue>
#include <QList>

class ProgressHUD;
class TaviImageView;
class UITableView;
class VLCommonSingleValueModel;
struct Notification;

class TaviHomeFeedViewController : public UIViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public UIGestureRecognizerDelegate,
                                   public VLRegisterAndLoginDelegate {
public:
  static inline const QString kLoadingText = QStringLiteral("加载数据中....");
  // The topic request asks for every topic at once.
  static constexpr qint64 kAllTopicsCount = 2147483647;

  // Makes CommunityKit::feedsViewController() answer a new
  // TaviHomeFeedViewController.
  static void registerFeedsEntryPoint();

  std::shared_ptr<UITableView> tableView() const { return tableView_; }
  void setTableView(std::shared_ptr<UITableView> tableView) { tableView_ = std::move(tableView); }
  std::shared_ptr<TaviImageView> unreadSign() const { return unreadSign_; }
  void setUnreadSign(std::shared_ptr<TaviImageView> unreadSign) { unreadSign_ = std::move(unreadSign); }
  const QList<CommunityTopicRef>& dataSource() const { return dataSource_; }
  // The unread values of the last configuration answer as the service sent them
  // (undefined before one).
  const QJsonValue& commentSign() const { return commentSign_; }
  const QJsonValue& thumbUpSign() const { return thumbUpSign_; }

  // The icon's tap: the gate, then the message box.
  void pushIntoTopicMessage();
  void showLoginView();
  // Sets the table's height for the status bar (the in-call bar and the launch
  // flag each take 20 points more).
  void DidChangeStatusBarFrame();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("TaviHomeFeedViewController"); }

  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UIGestureRecognizerDelegate: the pop gesture never starts on the root of
  // the stack.
  bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) override;

  // VLRegisterAndLoginDelegate: the login screen itself posts
  // "USER_RELOGIN_SUCCEED".
  void getLogin() override {}

private:
  void createNavigationView();
  void createTableView();
  void ReceiveRomote(const Notification& notification);
  void ZuvoAccpuntUpdate();
  void loadUnreadMessage();
  void showUnread(const QJsonObject& data);
  // `afterEndedSession`: asked again once the service ended the session the first ask carried.
  void loadData(bool afterEndedSession = false);
  void showTopics(const QList<CommunityTopicRef>& topics);
  // The application's login and a community uid, or the login screen.
  bool passesLoginGate();

  QList<CommunityTopicRef> dataSource_;
  QJsonValue commentSign_ = QJsonValue(QJsonValue::Undefined);
  QJsonValue thumbUpSign_ = QJsonValue(QJsonValue::Undefined);
  std::shared_ptr<VLCommonSingleValueModel> commonSingleValueModel_;
  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<TaviImageView> unreadSign_;
  std::shared_ptr<ProgressHUD> loadingOverlay_;
  Subscription clickOneRemoteSubscription_;
  Subscription statusBarSubscription_;
};
