#pragma once
// The "Vorla+" tab root: the activities hub. A banner of featured activities over the "活动推荐" cards, all from
// GET "/activity/main/<user>" (-1 when logged out). The last reply is kept in Caches "Vorla +.plist" (key
// "Vorla +") and shown first when the view loads; the settings remember whose it is, and when another user (or
// nobody) takes over, the cache goes with the list, so one user's joined badges never show for another. A launch or
// a regained network that brings back the same user keeps it. A joined card opens its check-in screen
// (VLVorlaAddActivityRouter), any other card and every banner page the detail page; "我的活动" opens the user's
// activities or the login screen. It marks itself visible when about to appear and, while visible, pushes an article
// from a push on "ClickOneRemote". A failed request keeps what is shown.

#include "VLVorlaAddAllData.h"

#include "Foundation/Subscription.h"
#include "Other/BnrCycleScrollViewDelegate.h"
#include "Other/VLRequestSender.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <QJsonObject>
#include <memory>
#include <vector>

struct Notification;
class UITableView;
class VLVorlaAddScrollerView;

class VLVorla_MainViewController : public UIViewController,
                                   public UITableViewDataSource,
                                   public UITableViewDelegate,
                                   public BnrCycleScrollViewDelegate {
public:
  static inline const QString kCacheKey = QStringLiteral("Vorla +");
  static constexpr CGFloat kFooterHeight = 5;

  VLVorla_MainViewController();

  // Caches "Vorla +.plist".
  static QString cacheFilePath();

  // The cache file, known once the view has loaded.
  QString filename() const { return filename_; }
  const VLVorlaAddAllData& vorlaAddAllData() const { return vorlaAddAllData_; }
  std::shared_ptr<UITableView> tableView() const { return tableView_; }
  std::shared_ptr<VLVorlaAddScrollerView> scrollerView() const { return scrollerView_; }

  void addNavigationItem();
  void addTableView();
  void addTopView();
  void addRefreshHeader();
  void cacheRead();
  void loadVorlaAddData();
  void vorlaMyActivity();
  void DidChangeStatusBarFrame();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLVorla_MainViewController"); }

  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override;
  std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, qint64 section) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // BnrCycleScrollViewDelegate:
  void cycleScrollView(BnrCycleScrollView& cycleScrollView, qint64 didSelectItemAtIndex) override;

private:
  void clickOneRemote(const Notification& notification);
  // A login, logout, launch or regained network: drops the cache when it is another user's, then reloads.
  void userChanged(const Notification& notification);
  void dropCache();
  // The id the list is asked for: the logged-in user's, or -1.
  static qint64 currentUserId();
  void showReply(const QJsonObject& reply);
  void writeCache(const QJsonObject& reply);
  void endRefreshing();
  void openDetail(const VLVorlaAddMainModel& activity, bool fromBanner);

  Subscription clickOneRemoteSubscription_;
  std::vector<Subscription> subscriptions_;
  VLVorlaAddAllData vorlaAddAllData_;
  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<VLVorlaAddScrollerView> scrollerView_;
  QString filename_;
  QJsonObject cacheDictionary_;
  VLRequestSender requests_{this};
};
