#pragma once
// "日积Vorla": the logged-in user's level and points (in 步) with today's total, and the three task groups with
// their rewards and today's progress, from GET "/user/accumulate/<user>" (shorter base), on opening and on each
// pull-down. "立即邀请" shares the app (a successful share is reported to "/share/shareApp/<user>"); "开始任务"
// shows the "精选" or the "Vorla+" tab; the unfinished profile task opens the personal-data screen, which the
// my-pages part registers (until then the tap is logged). A failed load keeps the figures and says so.

#include "VLDayAccumulateVorlaModel.h"
#include "VLDayAccumulateVorlaTableCellDelegate.h"

#include "Other/VLRequestSender.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <functional>
#include <memory>
#include <optional>

class UITableView;
class VLDayAccumulateVorlaTableHeadView;

class VLDayAccumulateVorlaViewController : public UIViewController,
                                           public UITableViewDataSource,
                                           public UITableViewDelegate,
                                           public VLDayAccumulateVorlaTableCellDelegate {
public:
  static inline const QString kShareTitle = QStringLiteral("上大学，下Vorla！新鲜资讯话题活动，让你的大学活出彩");

  void loadData();
  void share();

  const std::optional<VLDayAccumulateVorlaModel>& model() const { return model_; }
  std::shared_ptr<UITableView> dayAccumulateVorlaTableView() const { return tableView_; }
  std::shared_ptr<VLDayAccumulateVorlaTableHeadView> headView() const { return headView_; }

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("VLDayAccumulateVorlaViewController"); }

  // UITableViewDataSource:
  qint64 numberOfSectionsInTableView(UITableView& tableView) override { return 3; }
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override;
  std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UIView> viewForHeaderInSection(UITableView& tableView, qint64 section) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // VLDayAccumulateVorlaTableCellDelegate:
  void skip(UIButtonWithIndexPath& button) override;

private:
  void addNavigationItem();
  void showTab(int index);
  void endRefreshing();
  void showAccumulate(const QJsonObject& reply);
  void failedToLoad();

  std::optional<VLDayAccumulateVorlaModel> model_;
  std::shared_ptr<UITableView> tableView_;
  std::shared_ptr<VLDayAccumulateVorlaTableHeadView> headView_;
  VLRequestSender requests_{this};
};
