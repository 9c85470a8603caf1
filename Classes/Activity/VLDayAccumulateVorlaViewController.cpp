/*
 * Runs the daily points page: it fetches the user's totals, keeps the last accepted reply in
 * model_, and shows it in the head view and the task table. Loading starts when the view loads and
 * again at each pull to refresh; the outcome ends the refresh and either redraws or shows a toast.
 * The table asks for rows and heights through the methods below, which must agree with the cell
 * class on how many tasks a group has. Taps leave the page for sharing, another tab or the
 * personal data screen.
 */
#include "VLDayAccumulateVorlaViewController.h"

#include "VLActivityPage.h"
#include "VLActivityStatusBar.h"
#include "VLDayAccumulateVorlaSectionHeadView.h"
#include "VLDayAccumulateVorlaTableCell.h"
#include "VLDayAccumulateVorlaTableHeadView.h"

#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "Other/UIButtonWithIndexPath.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLServerBase.h"
#include "Other/VLShareView.h"
#include "Other/VLWhetherReachableModel.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "Other/VLRoutes.h"
#include "UIKit/UITabBarController.h"
#include "UIKit/UITableView.h"

void VLDayAccumulateVorlaViewController::viewDidLoad() {
  view()->setBackgroundColor(Qt::white);
  addNavigationItem();
  const CGRect screen = UIScreen::mainScreen().bounds();
  tableView_ = VLActivityPage::addTable(*this, screen, UITableViewStyle::Grouped);
  tableView_->setShowsHorizontalScrollIndicator(false);
  // Takes 26% of the screen's height: about 191 points of 736.
  headView_ = std::make_shared<VLDayAccumulateVorlaTableHeadView>(CGRect(0, 0, screen.width(), screen.height() * 0.26));
  tableView_->setTableHeaderView(headView_);
  // The page owns the table, which holds this header and its block; a strong reference back would
  // form a cycle and keep the page alive.
  tableView_->setRefreshHeader(RefreshHeader::headerWithRefreshingBlock([weak = weakSelf(this)] {
    if (auto page = weak.lock()) page->loadData();
  }));
  // Comes after the table and head view exist, since the handlers for the answer use both.
  loadData();
}

void VLDayAccumulateVorlaViewController::viewWillAppear(bool) {
  // Brings the bar back in case the screen shown before had hidden it.
  if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false);
}

void VLDayAccumulateVorlaViewController::addNavigationItem() {
  VLActivityPage::addBackAndTitle(*this, QStringLiteral("日积Vorla"), [this] {
    if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
  });
}

// A refused request and a failed one are treated alike.
void VLDayAccumulateVorlaViewController::loadData() {
  const qint64 user = VLLoginSingle::newinstance()->userID;
  requests_.get(QStringLiteral("%1/user/accumulate/%2").arg(VLServerBase::shortBase()).arg(user))
      .onAccepted([this](const QJsonObject& reply) {
        endRefreshing();
        showAccumulate(reply);
      })
      .onRefused([this](const QJsonObject&) { failedToLoad(); })
      .onFailed([this] { failedToLoad(); })
      .send();
}

void VLDayAccumulateVorlaViewController::endRefreshing() {
  if (auto header = tableView_->refreshHeader()) header->endRefreshing();
}

void VLDayAccumulateVorlaViewController::showAccumulate(const QJsonObject& reply) {
  // Replaced on acceptance alone, so after a failed refresh the earlier figures stay on screen.
  model_ = VLDayAccumulateVorlaModel::fromReply(reply);
  const auto& m = *model_;
  // userCoin against levelTopCoin fills the level bar; todayCoin is the number in the bottom line.
  headView_->setHeadViewData(m.level, m.userCoin, m.levelTopCoin, m.todayCoin, 0);
  tableView_->reloadData();
}

void VLDayAccumulateVorlaViewController::failedToLoad() {
  endRefreshing();
  requests_.toast(VLToast::kNetworkFailure);
}

// One title row plus the group's tasks: 1 + 3, 1 + 5 and 1 + 4. These must match taskNames(); a
// further row here alone would get no name, and in sections 0 and 1 would index past the cell's
// arrays.
qint64 VLDayAccumulateVorlaViewController::numberOfRowsInSection(UITableView&, qint64 section) {
  switch (section) {
    case 0: return 4;
    case 1: return 6;
    case 2: return 5;
    default: return 0;
  }
}

std::shared_ptr<UITableViewCell> VLDayAccumulateVorlaViewController::cellForRowAtIndexPath(
    UITableView&, const NSIndexPath& indexPath) {
  // Each row is laid out for its own task, so a row is made for the index path it shows.
  auto cell = std::make_shared<VLDayAccumulateVorlaTableCell>(UITableViewCellStyle::Default,
                                                              QStringLiteral("dayAccumulate"), indexPath);
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setDelegate(std::static_pointer_cast<VLDayAccumulateVorlaTableCellDelegate>(sharedSelf(this)));
  // Null until the first accepted reply, which the cell shows as zero counts.
  cell->setCellData(model_ ? &*model_ : nullptr);
  return cell;
}

std::optional<CGFloat> VLDayAccumulateVorlaViewController::heightForRowAtIndexPath(UITableView&,
                                                                                   const NSIndexPath& indexPath) {
  return VLDayAccumulateVorlaTableCell::rowHeight(indexPath);
}

std::optional<CGFloat> VLDayAccumulateVorlaViewController::heightForHeaderInSection(UITableView&, qint64 section) {
  // Section 2 has no header. The height is tiny and not 0 because a grouped table in UIKit can
  // take 0 as a request for its default spacing; the footers below do the same.
  return section < 2 ? VLDayAccumulateVorlaSectionHeadView::kHeight : 0.00000001;
}

std::optional<CGFloat> VLDayAccumulateVorlaViewController::heightForFooterInSection(UITableView&, qint64 section) {
  return section == 0 ? 20 : 0.000000001;
}

std::shared_ptr<UIView> VLDayAccumulateVorlaViewController::viewForHeaderInSection(UITableView&, qint64 section) {
  if (section >= 2) return nullptr;
  auto header = std::make_shared<VLDayAccumulateVorlaSectionHeadView>(
      CGRect(0, 0, UIScreen::mainScreen().bounds().width(), VLDayAccumulateVorlaSectionHeadView::kHeight), section);
  // Both groups' texts are handed over; the header picks by the section it was made with.
  header->setSectionData(QStringLiteral("每日任务完成额外奖励"), QStringLiteral("完成任务快速升级"),
                         QStringLiteral("(首次做任务有惊喜哦!)"));
  return header;
}

void VLDayAccumulateVorlaViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  // Row 3 of section 0 is the task of completing the profile, the one row that reacts to
  // selection.
  if (indexPath.section() != 0 || indexPath.row() != 3) return;
  // A finished profile opens nothing. Before the first reply the state is unknown and the row does
  // open the screen.
  if (model_ && model_->completeUserInfo != 0) return;
  // The points page needs to hear of nothing the screen does.
  auto screen = VLRoutes::make(VLPersonalDataRoute{});
  auto navigation = navigationController();
  if (!screen || !navigation) return NSLog(QStringLiteral("no personal data screen to open"));
  navigation->pushViewController(screen, true);
}

void VLDayAccumulateVorlaViewController::skip(UIButtonWithIndexPath& button) {
  // The invitation button shares the app; the news group's button leads to tab 0 and the activity
  // group's to tab 2.
  switch (button.indexPath.section()) {
    case 0: return share();
    case 1: return showTab(0);
    default: return showTab(2);
  }
}

void VLDayAccumulateVorlaViewController::showTab(int index) {
  // Fetched before the tab changes, so the pop acts on the stack this page is in and that tab is
  // not left showing it.
  auto navigation = navigationController();
  if (auto tabs = tabBarController()) tabs->setSelectedIndex(index);
  if (navigation) navigation->popViewControllerAnimated(true);
}

void VLDayAccumulateVorlaViewController::share() {
  // Checked first, so without a network the user gets the toast and no share sheet.
  if (!VLWhetherReachableModel::whetherReachable()) return requests_.toast(VLToast::kNetworkFailure);
  const QString base = VLServerBase::shortBase();
  auto sheet = VLShareView::shareInstance();
  // The block holds a copy of the base address and nothing of the page, so it can run after the
  // page is gone. A cancelled or failed share sends nothing, and the answer to the post is
  // ignored.
  sheet->share([base](bool success) {
    if (!success) return;
    // Sent outside the request sender: a finished share is recorded even when the page has gone by its answer.
    VLHTTPTool::postRequestWithUrlStr(
        QStringLiteral("%1/share/shareApp/%2").arg(base).arg(VLLoginSingle::newinstance()->userID), std::nullopt,
        [](const QJsonValue&) {}, [](const NSError&) {});
  });
  sheet->shareViewWithVc(sharedSelf(this), QString(), UIImage::imageNamed(QStringLiteral("icon")),
                         QStringLiteral("百名师生共同推荐，价值资讯，热门话题，独家活动，高校学生成长园地，就等你来！"),
                         kShareTitle, base + QStringLiteral("/share/shareApp"));
}
