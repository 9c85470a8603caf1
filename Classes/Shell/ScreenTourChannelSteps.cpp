// The category channels' pictures: each built channel page for a logged-out user who subscribed a few
// categories of every group, and the ability page again after it loaded its second page.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"
#include "Shell/rootViewController.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Home/VLChannelTableViewController.h"
#include "Home/VLMainViewController.h"
#include "Home/VLSortDetailModel.h"
#include "Home/VLUserWhetherSubscriptionModel.h"
#include "UIKit/RefreshFooter.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"

namespace {

// Two categories of each channel group that the sample content has articles for, by item number 2 to 5.
const QList<QStringList>& tourSubscriptions() {
  static const QList<QStringList> names{
      {QStringLiteral("物理"), QStringLiteral("数学")},
      {QStringLiteral("PPT"), QStringLiteral("沟通口才")},
      {QStringLiteral("求职简历"), QStringLiteral("考研英语")},
      {QStringLiteral("电影频道"), QStringLiteral("热血篮球")},
  };
  return names;
}

std::shared_ptr<VLMainViewController> tourChannelContainer(ScreenTour& tour) {
  if (!tour.selectTab(0)) return nullptr;
  auto root = ScreenTour::rootScreen();
  auto container = root ? root->mainViewController() : nullptr;
  // Earlier steps may have left a screen pushed over the channels.
  if (container && container->navigationController()) container->navigationController()->popToRootViewControllerAnimated(false);
  return container;
}

void subscribeTourDefaults() {
  for (int g = 0; g < tourSubscriptions().size(); ++g) {
    if (VLUserWhetherSubscriptionModel::noLoginUserWhetherSubscription(g + 2)) continue;
    for (const auto& name : tourSubscriptions().at(g)) VLSortDetailModel::threeTypeSubcription(name);
  }
}

// Reloads a table channel through its pull-down and waits for the answer.
bool reloadChannel(VLChannelTableViewController& page) {
  auto header = page.tableView()->refreshHeader();
  if (!header) return false;
  header->beginRefreshing();
  return RunLoop::main().runUntil([&] { return !header->isRefreshing(); });
}

bool channelPagesWithSubscriptions(ScreenTour& tour) {
  auto container = tourChannelContainer(tour);
  if (!container) return tour.fail(QStringLiteral("no channel container"));
  subscribeTourDefaults();
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  for (int index = 1; index < VLMainViewController::kPageCount; ++index) {
    auto page = std::dynamic_pointer_cast<VLChannelTableViewController>(container->tableVCArray()[size_t(index)]);
    if (!page) continue;
    container->scrol()->setContentOffset(CGPoint(index * W, 0));
    if (!reloadChannel(*page)) return tour.fail(QStringLiteral("channel page %1 did not answer").arg(index));
    page->tableView()->setContentOffset(CGPoint(0, 0));
    tour.settle();
    if (!tour.save(QStringLiteral("home-channel%1").arg(page->itemNumber()))) return false;
    if (index != 2) continue;
    auto footer = page->footer();
    footer->beginRefreshing();
    if (!RunLoop::main().runUntil([&] { return !footer->isRefreshing(); }))
      return tour.fail(QStringLiteral("the second page did not answer"));
    page->tableView()->setContentOffset(page->tableView()->maximumContentOffset());
    tour.settle();
    if (!tour.save(QStringLiteral("home-channel%1-page2").arg(page->itemNumber()))) return false;
    page->tableView()->setContentOffset(CGPoint(0, 0));
  }
  container->scrol()->setContentOffset(CGPoint(0, 0));
  return true;
}

}  // namespace

namespace ScreenTourSteps {

void addChannelSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("home-channels"), channelPagesWithSubscriptions);
}

}  // namespace ScreenTourSteps
