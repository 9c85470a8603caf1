#pragma once
// "我的活动": the money donated in the user's name and the points earned (header), and "我的线上活动", the
// activities joined with their streaks and today's state, from GET "/activity/myActivity/<user>". A row opens
// its check-in screen with the row's own id (VLVorlaAddActivityRouter::routeJoined). After a check-in there
// (launchSucceed) the page asks again; each answer replaces the rows, so quick repeats never list an activity
// twice, and a row drawn before the answer shows a placeholder. A failed request changes nothing.

#include "VLVorlaAddMyActivityAllData.h"
#include "VLVorlaLaunchSucceedDelegate.h"

#include "Other/VLRequestSender.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <memory>

class UITableView;
class VLVorlaAddMyIntegralView;

class VLVorlaAddMyIntegralViewController : public UIViewController,
                                           public UITableViewDataSource,
                                           public UITableViewDelegate,
                                           public VLVorlaLaunchSucceedDelegate {
public:
  void loadNewData();
  // VLVorlaLaunchSucceedDelegate: a check-in succeeded in a screen this page opened.
  void launchSucceed() override;

  const QList<VLVorlaAddMyActivityModel>& allData() const { return allData_; }
  std::shared_ptr<UITableView> tableView() const { return tableView_; }
  std::shared_ptr<VLVorlaAddMyIntegralView> myIntegralView() const { return myIntegralView_; }

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("VLVorlaAddMyIntegralViewController"); }

  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override { return 20; }
  std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, qint64 section) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
  void addNavigationItem();
  void showData(const VLVorlaAddMyActivityAllData& data);

  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<VLVorlaAddMyIntegralView> myIntegralView_;
  QList<VLVorlaAddMyActivityModel> allData_;
  VLRequestSender requests_{this};
};
