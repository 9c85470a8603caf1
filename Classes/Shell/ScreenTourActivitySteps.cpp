// The activity pictures, for the logged-in sample user: the "Vorla+" hub, an activity's detail page with the
// body information alert over it, the cycling check-in reached by signing up, before and after a check-in with
// its result alert, "我的活动", the daily points page and the points shop.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"

#include "Activity/VLDayAccumulateVorlaViewController.h"
#include "Activity/VLVorlaAddActivityDetailViewController.h"
#include "Activity/VLVorlaAddMyIntegralViewController.h"
#include "Activity/VLVorlaAddPersonInfoView.h"
#include "Activity/VLVorlaMyCyclingView.h"
#include "Activity/VLVorlaMyCyclingViewController.h"
#include "Activity/VLVorlaMyPublicFitnessAlterView.h"
#include "Activity/VLShopViewController.h"
#include "Activity/VLVorla_MainViewController.h"
#include "Foundation/RunLoop.h"
#include "Other/VLVorlaTextFieldView.h"
#include "UIKit/NSIndexPath.h"
#include "UIKit/UIButton.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"

namespace {

constexpr int kActivityTab = 2;

std::shared_ptr<VLVorla_MainViewController> activityHub(ScreenTour& tour) {
  if (!tour.selectTab(kActivityTab)) return nullptr;
  tour.backToRoot();
  auto navigation = tour.visibleNavigationController();
  auto hub = navigation ? std::dynamic_pointer_cast<VLVorla_MainViewController>(navigation->topViewController()) : nullptr;
  if (hub) RunLoop::main().runUntil([&] { return !hub->vorlaAddAllData().activities.isEmpty(); }, ScreenTour::kAnswerLimit);
  return hub;
}

bool hubPicture(ScreenTour& tour) {
  auto hub = activityHub(tour);
  if (!hub) return tour.fail(QStringLiteral("no activities hub"));
  if (hub->vorlaAddAllData().activities.isEmpty()) return tour.fail(QStringLiteral("no activities listed"));
  tour.settle();
  return tour.save(QStringLiteral("activity-hub"));
}

// The detail page of a card the user has not joined (any such card when `activityId` is 0), opened as a tap on it
// opens it.
std::shared_ptr<VLVorlaAddActivityDetailViewController> openDetail(ScreenTour& tour, qint64 activityId = 0) {
  auto hub = activityHub(tour);
  if (!hub) return nullptr;
  const auto& cards = hub->vorlaAddAllData().activities;
  for (int row = 0; row < cards.size(); ++row) {
    if (cards.at(row).hasJoined != 0 || (activityId != 0 && cards.at(row).activityID != activityId)) continue;
    hub->didSelectRowAtIndexPath(*hub->tableView(), NSIndexPath::indexPathForRow(row, 0));
    tour.settle();
    auto navigation = hub->navigationController();
    auto detail = std::dynamic_pointer_cast<VLVorlaAddActivityDetailViewController>(navigation->topViewController());
    if (detail) RunLoop::main().runUntil([&] { return !detail->activity().activityTitle.isEmpty(); }, ScreenTour::kAnswerLimit);
    return detail;
  }
  return nullptr;
}

bool detailPictures(ScreenTour& tour) {
  auto detail = openDetail(tour);
  if (!detail) return tour.fail(QStringLiteral("no activity detail"));
  tour.settle();
  if (!tour.save(QStringLiteral("activity-detail"))) return false;
  detail->inputUserInfoAlertView();
  tour.settle();
  const bool saved = tour.save(QStringLiteral("activity-body-alert"));
  if (auto alert = detail->personInfoView()) alert->dismiss();
  tour.settle();
  tour.backToRoot();
  return saved;
}

std::shared_ptr<VLVorlaMyCyclingViewController> visibleCyclingScreen(ScreenTour& tour) {
  auto navigation = tour.visibleNavigationController();
  return navigation ? std::dynamic_pointer_cast<VLVorlaMyCyclingViewController>(navigation->topViewController()) : nullptr;
}

// Opens the cycling check-in as the user reaches it: through signing up on its detail page the first time, from
// its joined card afterwards. Then checks in 12.5 km.
std::shared_ptr<VLVorlaMyCyclingViewController> openCycling(ScreenTour& tour) {
  auto hub = activityHub(tour);
  if (!hub) return nullptr;
  const auto& cards = hub->vorlaAddAllData().activities;
  for (int row = 0; row < cards.size(); ++row) {
    if (cards.at(row).activityID == 12 && cards.at(row).hasJoined != 0) {
      hub->didSelectRowAtIndexPath(*hub->tableView(), NSIndexPath::indexPathForRow(row, 0));
      tour.settle();
      return visibleCyclingScreen(tour);
    }
  }
  auto detail = openDetail(tour, 12);
  if (!detail || !detail->participantButton()) return nullptr;
  detail->participantButton()->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  RunLoop::main().runUntil([&] { return visibleCyclingScreen(tour) != nullptr; }, ScreenTour::kAnswerLimit);
  return visibleCyclingScreen(tour);
}

bool cyclingPictures(ScreenTour& tour) {
  auto screen = openCycling(tour);
  if (!screen) return tour.fail(QStringLiteral("the cycling check-in did not open"));
  tour.settle();
  if (!tour.save(QStringLiteral("activity-cycling"))) return false;
  screen->cyclingView()->inputMyMileageTextField()->setText(QStringLiteral("12.5"));
  screen->submit();
  RunLoop::main().runUntil([&] { return screen->challengeResultalterView() != nullptr; }, ScreenTour::kAnswerLimit);
  if (!screen->challengeResultalterView()) return tour.fail(QStringLiteral("the check-in was not accepted"));
  tour.settle();
  if (!tour.save(QStringLiteral("activity-cycling-result"))) return false;
  screen->challengeResultalterView()->dismiss();
  tour.settle();
  const bool saved = tour.save(QStringLiteral("activity-cycling-after"));
  tour.backToRoot();
  return saved;
}

bool myActivitiesPicture(ScreenTour& tour) {
  auto hub = activityHub(tour);
  if (!hub) return tour.fail(QStringLiteral("no activities hub"));
  hub->vorlaMyActivity();
  tour.settle();
  auto page = std::dynamic_pointer_cast<VLVorlaAddMyIntegralViewController>(hub->navigationController()->topViewController());
  if (!page) return tour.fail(QStringLiteral("my activities did not open (not logged in?)"));
  const bool saved = tour.save(QStringLiteral("activity-mine"));
  tour.backToRoot();
  return saved;
}

// The "我" tab opens the points page; the tour opens it directly, on the activities tab.
bool pointsPicture(ScreenTour& tour) {
  auto hub = activityHub(tour);
  if (!hub) return tour.fail(QStringLiteral("no activities hub"));
  auto page = std::make_shared<VLDayAccumulateVorlaViewController>();
  page->setHidesBottomBarWhenPushed(true);
  if (!tour.push(page)) return false;
  RunLoop::main().runUntil([&] { return page->model().has_value(); }, ScreenTour::kAnswerLimit);
  tour.settle();
  const bool saved = tour.save(QStringLiteral("activity-points"));
  tour.backToRoot();
  return saved;
}

// No screen opens the points shop yet; the tour opens it directly, on the activities tab.
bool shopPicture(ScreenTour& tour) {
  if (!activityHub(tour)) return tour.fail(QStringLiteral("no activities hub"));
  auto shop = std::make_shared<VLShopViewController>();
  shop->setHidesBottomBarWhenPushed(true);
  if (!tour.push(shop)) return false;
  tour.settle();
  const bool saved = tour.save(QStringLiteral("activity-shop"));
  tour.backToRoot();
  return saved;
}

}  // namespace

namespace ScreenTourSteps {

void addActivitySteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("activity-hub"), hubPicture);
  tour.addStep(QStringLiteral("activity-detail"), detailPictures);
  tour.addStep(QStringLiteral("activity-cycling"), cyclingPictures);
  tour.addStep(QStringLiteral("activity-mine"), myActivitiesPicture);
  tour.addStep(QStringLiteral("activity-points"), pointsPicture);
  tour.addStep(QStringLiteral("activity-shop"), shopPicture);
}

}  // namespace ScreenTourSteps
