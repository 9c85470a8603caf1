// The activity pictures, for the logged-in sample user: the "Vorla+" hub, an activity's detail page with the
// body information alert over it, the cycling check-in reached by signing up, before and after a check-in with
// its result alert, the stepping screen counting the replayed walk and the run check-in's result, "我的活动", the
// daily points page and the points shop.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"
#include "ScreenTourSignUp.h"

#include "Activity/VLDayAccumulateVorlaViewController.h"
#include "Activity/VLVorlaAddActivityDetailViewController.h"
#include "Activity/VLVorlaAddMyIntegralViewController.h"
#include "Activity/VLVorlaAddPersonInfoView.h"
#include "Activity/Motion/PdStepDetector.h"
#include "Activity/VLVorlaMyActivityStepingBackgrounView.h"
#include "Activity/VLVorlaMyActivityStepingViewController.h"
#include "Activity/VLVorlaMyActivityViewController.h"
#include "Activity/VLVorlaMyCyclingView.h"
#include "Activity/VLVorlaMyCyclingViewController.h"
#include "Activity/VLVorlaMyPublicFitnessAlterView.h"
#include "Activity/VLShopViewController.h"
#include "Activity/VLVorla_MainViewController.h"
#include "Device/CMMotionManager.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Other/VLVorlaTextFieldView.h"
#include "UIKit/NSIndexPath.h"
#include "UIKit/UIButton.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"
#include "UIKit/UserInput.h"

namespace {

constexpr int kActivityTab = 2;

std::shared_ptr<VLVorla_MainViewController> activityHub(ScreenTour& tour) {
  if (!tour.selectTab(kActivityTab)) return nullptr;
  tour.backToRoot();
  auto navigation = tour.visibleNavigationController();
  auto hub =
      navigation ? std::dynamic_pointer_cast<VLVorla_MainViewController>(navigation->topViewController()) : nullptr;
  if (hub)
    RunLoop::main().runUntil([&] { return !hub->vorlaAddAllData().activities.isEmpty(); }, ScreenTour::kAnswerLimit);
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
    if (detail)
      RunLoop::main().runUntil([&] { return !detail->activity().activityTitle.isEmpty(); }, ScreenTour::kAnswerLimit);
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
  if (auto* alert = UserInput::find<VLVorlaAddPersonInfoView>()) alert->dismiss();
  tour.settle();
  tour.backToRoot();
  return saved;
}

template <class Screen>
std::shared_ptr<Screen> visibleCheckInScreen(ScreenTour& tour) {
  auto navigation = tour.visibleNavigationController();
  return navigation ? std::dynamic_pointer_cast<Screen>(navigation->topViewController()) : nullptr;
}

// Opens a check-in screen as the user reaches it: through signing up on its detail page the first time, from
// its joined card afterwards.
template <class Screen>
std::shared_ptr<Screen> openCheckIn(ScreenTour& tour, qint64 activityID) {
  auto hub = activityHub(tour);
  if (!hub) return nullptr;
  const auto& cards = hub->vorlaAddAllData().activities;
  for (int row = 0; row < cards.size(); ++row) {
    if (cards.at(row).activityID == activityID && cards.at(row).hasJoined != 0) {
      hub->didSelectRowAtIndexPath(*hub->tableView(), NSIndexPath::indexPathForRow(row, 0));
      tour.settle();
      return visibleCheckInScreen<Screen>(tour);
    }
  }
  auto detail = openDetail(tour, activityID);
  if (!detail || !ScreenTourSignUp::signUp(tour)) return nullptr;
  RunLoop::main().runUntil([&] { return visibleCheckInScreen<Screen>(tour) != nullptr; }, ScreenTour::kAnswerLimit);
  return visibleCheckInScreen<Screen>(tour);
}

bool cyclingPictures(ScreenTour& tour) {
  auto screen = openCheckIn<VLVorlaMyCyclingViewController>(tour, 12);
  if (!screen) return tour.fail(QStringLiteral("the cycling check-in did not open"));
  tour.settle();
  if (!tour.save(QStringLiteral("activity-cycling"))) return false;
  auto* form = UserInput::find<VLVorlaMyCyclingView>();
  if (!form) return tour.fail(QStringLiteral("no cycling form"));
  form->inputMyMileageTextField()->setText(QStringLiteral("12.5"));
  screen->submit();
  RunLoop::main().runUntil([&] { return screen->challengeResultalterView() != nullptr; }, ScreenTour::kAnswerLimit);
  if (!screen->challengeResultalterView()) return tour.fail(QStringLiteral("the check-in was not accepted"));
  tour.settle();
  if (!tour.save(QStringLiteral("activity-cycling-result"))) return false;
  const auto alert = screen->challengeResultalterView();
  alert->dismiss();
  // The alert spins out for longer than a settling pass: the picture waits until its veil has left the screen.
  RunLoop::main().runUntil([&alert] { return !alert->superview(); }, ScreenTour::kAnswerLimit);
  tour.settle();
  const bool saved = tour.save(QStringLiteral("activity-cycling-after"));
  tour.backToRoot();
  return saved;
}

// The accelerometer replays the walking recording while it lives; the setting is restored afterwards.
class ReplayedWalk {
public:
  ReplayedWalk() : previous_(Settings::stringValue(kKey)) {
    Settings::setValue(kKey, QStringLiteral("replay"));
    PdStepDetector::sharedInstance().setMotionManager(std::make_shared<CMMotionManager>());
  }
  ~ReplayedWalk() {
    if (previous_.isEmpty()) {
      Settings::removeValue(kKey);
    } else {
      Settings::setValue(kKey, previous_);
    }
    PdStepDetector::sharedInstance().setMotionManager(std::make_shared<CMMotionManager>());
  }
  ReplayedWalk(const ReplayedWalk&) = delete;
  ReplayedWalk& operator=(const ReplayedWalk&) = delete;

private:
  static inline const QString kKey = QStringLiteral("accelerometerSource");
  QString previous_;
};

// The stepping screen counts the replayed walking recording for a while; ending it checks the steps in.
bool runPictures(ScreenTour& tour) {
  const ReplayedWalk walk;
  auto screen = openCheckIn<VLVorlaMyActivityViewController>(tour, 11);
  if (!screen) return tour.fail(QStringLiteral("the run check-in did not open"));
  tour.settle();
  screen->startStep();
  auto stepping = visibleCheckInScreen<VLVorlaMyActivityStepingViewController>(tour);
  if (!stepping) return tour.fail(QStringLiteral("the stepping screen did not open"));
  RunLoop::main().runUntil([&] { return stepping->stepCount() >= 12; }, 20);
  if (stepping->stepCount() == 0) return tour.fail(QStringLiteral("the replayed walk counted no steps"));
  tour.settle();
  if (!tour.save(QStringLiteral("activity-stepping"))) return false;
  stepping->stopStep();
  RunLoop::main().runUntil([&] { return screen->challengeResultalterView() != nullptr; }, ScreenTour::kAnswerLimit);
  if (!screen->challengeResultalterView()) return tour.fail(QStringLiteral("the run check-in was not accepted"));
  tour.settle();
  const bool saved = tour.save(QStringLiteral("activity-run-result"));
  screen->challengeResultalterView()->dismiss();
  tour.settle();
  tour.backToRoot();
  return saved;
}

bool myActivitiesPicture(ScreenTour& tour) {
  auto hub = activityHub(tour);
  if (!hub) return tour.fail(QStringLiteral("no activities hub"));
  hub->vorlaMyActivity();
  tour.settle();
  auto page =
      std::dynamic_pointer_cast<VLVorlaAddMyIntegralViewController>(hub->navigationController()->topViewController());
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
  tour.addStep(QStringLiteral("activity-run"), runPictures);
  tour.addStep(QStringLiteral("activity-mine"), myActivitiesPicture);
  tour.addStep(QStringLiteral("activity-points"), pointsPicture);
  tour.addStep(QStringLiteral("activity-shop"), shopPicture);
}

}  // namespace ScreenTourSteps
