// The category channels' pictures: each channel page for a logged-out user who subscribed a few categories of
// every group, the subject and ability pages again after they loaded their second page, and a category page.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"
#include "Shell/rootViewController.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Home/VLChannelTableViewController.h"
#include "Home/VLInterestCollectionViewController.h"
#include "Home/VLMainViewController.h"
#include "Home/VLSortDetailHeadModel.h"
#include "Home/VLSortDetailViewControl.h"
#include "Home/VLSortDetailModel.h"
#include "Home/VLUserWhetherSubscriptionModel.h"
#include "Other/VLRoutes.h"
#include "Other/VLThreeSortModel.h"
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
  if (container && container->navigationController())
    container->navigationController()->popToRootViewControllerAnimated(false);
  return container;
}

void subscribeTourDefaults() {
  for (int g = 0; g < tourSubscriptions().size(); ++g) {
    if (VLUserWhetherSubscriptionModel::noLoginUserWhetherSubscription(g + 2)) continue;
    for (const auto& name : tourSubscriptions().at(g)) VLSortDetailModel::threeTypeSubcription(name);
  }
}

// Reloads a channel's list through its pull-down and waits for the answer.
bool reloadChannel(UIScrollView& list) {
  auto header = list.refreshHeader();
  if (!header) return false;
  header->beginRefreshing();
  return RunLoop::main().runUntil([&] { return !header->isRefreshing(); });
}

// Pulls up for the next page and waits for it.
bool loadNextChannelPage(const std::shared_ptr<RefreshFooter>& footer) {
  if (!footer) return false;
  footer->beginRefreshing();
  return RunLoop::main().runUntil([&] { return !footer->isRefreshing(); });
}

// A channel page's list, footer and item number; null list for a page that is not a channel.
struct TourChannel {
  std::shared_ptr<UIScrollView> list;
  std::shared_ptr<RefreshFooter> footer;
  qint64 itemNumber = 0;
};

TourChannel tourChannel(const std::shared_ptr<UIViewController>& page) {
  if (auto table = std::dynamic_pointer_cast<VLChannelTableViewController>(page))
    return {table->tableView(), table->footer(), table->itemNumber()};
  if (auto cascade = std::dynamic_pointer_cast<VLInterestCollectionViewController>(page))
    return {cascade->collectionView(), cascade->footer(), cascade->itemNumber()};
  return {};
}

bool channelPagesWithSubscriptions(ScreenTour& tour) {
  auto container = tourChannelContainer(tour);
  if (!container) return tour.fail(QStringLiteral("no channel container"));
  subscribeTourDefaults();
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  for (int index = 1; index < VLMainViewController::kPageCount; ++index) {
    container->scrol()->setContentOffset(CGPoint(index * W, 0));
    const TourChannel channel = tourChannel(container->tableVCArray()[size_t(index)]);
    if (!channel.list) continue;
    if (!reloadChannel(*channel.list)) return tour.fail(QStringLiteral("channel page %1 did not answer").arg(index));
    channel.list->setContentOffset(CGPoint(0, 0));
    tour.settle();
    if (!tour.save(QStringLiteral("home-channel%1").arg(channel.itemNumber))) return false;
    if (index > 2) continue;
    if (!loadNextChannelPage(channel.footer)) return tour.fail(QStringLiteral("the second page did not answer"));
    channel.list->setContentOffset(channel.list->maximumContentOffset());
    tour.settle();
    if (!tour.save(QStringLiteral("home-channel%1-page2").arg(channel.itemNumber))) return false;
    channel.list->setContentOffset(CGPoint(0, 0));
  }
  container->scrol()->setContentOffset(CGPoint(0, 0));
  return true;
}

// The category page of 物理 opened from the subject channel, with its first page of articles.
bool categoryPage(ScreenTour& tour) {
  auto container = tourChannelContainer(tour);
  auto navigation = container ? container->navigationController() : nullptr;
  if (!navigation) return tour.fail(QStringLiteral("no channel container"));
  const auto node = VLSortDetailHeadModel::getThreeSortModelByThirdTypeName(QStringLiteral("物理"));
  if (!node) return tour.fail(QStringLiteral("the category tree has no 物理"));
  auto screen = VLRoutes::make(VLCategoryRoute::fromChannel(*node));
  auto page = std::dynamic_pointer_cast<VLSortDetailViewControl>(screen);
  if (!page) return tour.fail(QStringLiteral("no category page"));
  navigation->pushViewController(page, false);
  if (!RunLoop::main().runUntil([&] { return !page->threeArray().isEmpty(); }))
    return tour.fail(QStringLiteral("the category page did not answer"));
  tour.settle();
  const bool saved = tour.save(QStringLiteral("home-category"));
  navigation->popToRootViewControllerAnimated(false);
  return saved;
}

}  // namespace

namespace ScreenTourSteps {

void addChannelSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("home-channels"), channelPagesWithSubscriptions);
  tour.addStep(QStringLiteral("home-category"), categoryPage);
}

}  // namespace ScreenTourSteps
