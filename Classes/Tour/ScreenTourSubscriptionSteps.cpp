// The subscription screen's pictures: opened from the "精选" tab's subscribe button on the channels segment, with
// both steps of the first-use overlay when this is the first run, then the same screen on "我的订阅", and the
// my-subscriptions grid in edit mode after a long press on a subscription. A user without subscriptions first
// subscribes a few categories locally.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"

#include "Home/VLMySubcriptionViewController.h"
#include "Home/VLSortDetailModel.h"
#include "Home/VLSubcriptionMainViewController.h"
#include "Home/VLUserWhetherSubscriptionModel.h"
#include "Other/VLRoutes.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewCell.h"
#include "UIKit/UISegmentedControl.h"

namespace {

// A long press: long enough for the grid's press to begin the drag and edit mode.
constexpr double kTourPressSeconds = 1.0;

// Two planning categories under one second-level category and one of interest, so the grid has sections.
const QStringList& tourSubscriptionNames() {
  static const QStringList names{QStringLiteral("求职简历"), QStringLiteral("面试环节"), QStringLiteral("热血篮球")};
  return names;
}

void subscribeForTheGrid() {
  for (int itemNumber = 2; itemNumber <= 5; ++itemNumber) {
    if (VLUserWhetherSubscriptionModel::noLoginUserWhetherSubscription(itemNumber)) return;
  }
  for (const auto& name : tourSubscriptionNames()) VLSortDetailModel::threeTypeSubcription(name);
}

std::shared_ptr<VLSubcriptionMainViewController> openSubscriptionScreen(ScreenTour& tour, int segment) {
  if (!tour.selectTab(0)) return nullptr;
  tour.backToRoot();
  auto screen =
      std::dynamic_pointer_cast<VLSubcriptionMainViewController>(VLRoutes::make(VLSubscriptionRoute{segment}));
  if (!screen || !tour.push(screen)) return nullptr;
  return screen;
}

// The overlay shows only during the first run of an installation; later runs have nothing to picture.
bool pictureFirstUseGuide(ScreenTour& tour, VLSubcriptionMainViewController& screen) {
  if (!screen.guideFirstView()) return true;
  if (!tour.save(QStringLiteral("subscription-guide1"))) return false;
  screen.dismissFirst();
  tour.settle();
  if (!tour.save(QStringLiteral("subscription-guide2"))) return false;
  screen.dismissSecond();
  tour.settle();
  return true;
}

bool subscriptionSegments(ScreenTour& tour) {
  subscribeForTheGrid();
  auto screen = openSubscriptionScreen(tour, 0);
  if (!screen) return tour.fail(QStringLiteral("no subscription screen"));
  if (!pictureFirstUseGuide(tour, *screen) || !tour.save(QStringLiteral("subscription-channels"))) return false;
  screen->segmentedControl()->setSelectedSegmentIndex(1);
  screen->segmentChanged();
  tour.settle();
  const bool saved = tour.save(QStringLiteral("subscription-mine"));
  tour.backToRoot();
  return saved;
}

bool mySubscriptionsEditing(ScreenTour& tour) {
  auto screen = openSubscriptionScreen(tour, 1);
  if (!screen) return tour.fail(QStringLiteral("no subscription screen"));
  int group = 0;
  while (group < 3 && !VLUserWhetherSubscriptionModel::noLoginUserWhetherSubscription(group + 2)) ++group;
  screen->changeOffset(group + 1);
  tour.settle();
  auto grid = screen->interestCollectArray()[size_t(group)]->collectionView();
  if (!grid || grid->visibleCells().empty()) return tour.fail(QStringLiteral("no subscriptions to arrange"));
  const std::shared_ptr<UIView> cell = grid->visibleCells().front();
  if (!ScreenTour::touchView(cell, kTourPressSeconds) || !screen->isEditing())
    return tour.fail(QStringLiteral("no edit mode"));
  tour.settle();
  const bool saved = tour.save(QStringLiteral("subscription-edit"));
  screen->editComplete();
  tour.backToRoot();
  return saved;
}

}  // namespace

namespace ScreenTourSteps {

void addSubscriptionSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("subscription-segments"), subscriptionSegments);
  tour.addStep(QStringLiteral("subscription-edit"), mySubscriptionsEditing);
}

}  // namespace ScreenTourSteps
