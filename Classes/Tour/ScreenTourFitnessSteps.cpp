// The public fitness pictures, for the logged-in sample user: the plank with its pull-down list open, the 3-2-1
// countdown, the stopwatch running and the result of an attempt; sit-ups with the group-size sheet and the
// result after the day's fourth group; push-ups.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"
#include "ScreenTourSignUp.h"

#include "Activity/VLVorlaAddActivityDetailViewController.h"
#include "Activity/VLVorlaMyPublicFitnessAlterView.h"
#include "Activity/VLVorlaMyPublicFitnessViewController.h"
#include "Activity/VLVorla_MainViewController.h"
#include "Foundation/RunLoop.h"
#include "UIKit/NSIndexPath.h"
#include "UIKit/UIActionSheet.h"
#include "UIKit/UIButton.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"

namespace {

// Compared with activityID; the card's row is worked out from where it is found.
constexpr qint64 kFitnessCard = 16;

// Null while another screen is on top, so openFitness can use it both as the condition to wait for
// and as its result.
std::shared_ptr<VLVorlaMyPublicFitnessViewController> shownFitnessScreen(ScreenTour& tour) {
  auto navigation = tour.visibleNavigationController();
  return navigation ? std::dynamic_pointer_cast<VLVorlaMyPublicFitnessViewController>(navigation->topViewController())
                    : nullptr;
}

// A tap on the public fitness card: its detail page while not joined (where the tour signs up), the screen after.
std::shared_ptr<VLVorlaMyPublicFitnessViewController> openFitness(ScreenTour& tour) {
  if (!tour.selectTab(2)) return nullptr;
  tour.backToRoot();
  auto navigation = tour.visibleNavigationController();
  auto hub =
      navigation ? std::dynamic_pointer_cast<VLVorla_MainViewController>(navigation->topViewController()) : nullptr;
  if (!hub) return nullptr;
  // The cards come from the server; a timeout leaves the list empty, and the search below then
  // finds no card.
  RunLoop::main().runUntil([&] { return !hub->vorlaAddAllData().activities.isEmpty(); }, ScreenTour::kAnswerLimit);
  const auto& cards = hub->vorlaAddAllData().activities;
  const auto card =
      std::find_if(cards.begin(), cards.end(), [](const auto& c) { return c.activityID == kFitnessCard; });
  if (card == cards.end()) return nullptr;
  // Kept before the tap, so the branch below goes by the state that decided which screen opened,
  // not by one that signing up has changed.
  const bool joined = card->hasJoined != 0;
  // The distance from the start of the list is the row: the third card gives row 2.
  hub->didSelectRowAtIndexPath(*hub->tableView(), NSIndexPath::indexPathForRow(qint64(card - cards.begin()), 0));
  tour.settle();
  if (!joined) {
    auto detail = std::dynamic_pointer_cast<VLVorlaAddActivityDetailViewController>(navigation->topViewController());
    if (!detail) return nullptr;
    if (!ScreenTourSignUp::signUp(tour)) return nullptr;
    // Signing up leads on to the fitness screen in its own time, so it is waited for here; a
    // joined user is already there after the tap.
    RunLoop::main().runUntil([&] { return shownFitnessScreen(tour) != nullptr; }, ScreenTour::kAnswerLimit);
  }
  auto screen = shownFitnessScreen(tour);
  if (screen) tour.settle();
  return screen;
}

// Call it after the check-in has been sent: it only waits for the result view. The view is
// dismissed even when the save failed, so that it does not cover what comes next.
bool saveResult(ScreenTour& tour, VLVorlaMyPublicFitnessViewController& screen, const QString& name) {
  RunLoop::main().runUntil([&] { return screen.challengeResultalterView() != nullptr; }, ScreenTour::kAnswerLimit);
  if (!screen.challengeResultalterView()) return tour.fail(QStringLiteral("the check-in was not accepted"));
  tour.settle();
  const bool saved = tour.save(name);
  screen.challengeResultalterView()->dismiss();
  tour.settle();
  return saved;
}

bool plankPictures(ScreenTour& tour) {
  auto screen = openFitness(tour);
  if (!screen) return tour.fail(QStringLiteral("the public fitness screen did not open"));
  if (!tour.save(QStringLiteral("fitness-plank"))) return false;
  screen->pullDown();
  tour.settle();
  if (!tour.save(QStringLiteral("fitness-pull-down"))) return false;
  screen->pullDown();
  tour.settle();
  screen->startStep();
  // Stops the clock partway through the countdown for the picture; the wait after it lets the
  // countdown run out.
  RunLoop::main().runFor(2.2);
  if (!tour.save(QStringLiteral("fitness-plank-countdown"))) return false;
  RunLoop::main().runUntil([&] { return screen->isTiming(); }, 5);
  RunLoop::main().runFor(12.34);
  // Tested after the timed run, so one check catches both a stopwatch that did not start within 5
  // seconds and one that stopped early.
  if (!screen->isTiming()) return tour.fail(QStringLiteral("the plank stopwatch did not start"));
  if (!tour.save(QStringLiteral("fitness-plank-timing"))) return false;
  // Ends the attempt, whose check-in brings the result view that saveResult waits for.
  screen->stopTime();
  const bool saved = saveResult(tour, *screen, QStringLiteral("fitness-plank-result"));
  tour.backToRoot();
  return saved;
}

// Sit-ups: the group-size sheet, a size of 30 chosen, four groups done; then push-ups.
bool groupPictures(ScreenTour& tour) {
  // Opened afresh from the tab; if the plank step has signed the user up, the card leads straight
  // to the screen.
  auto screen = openFitness(tour);
  if (!screen) return tour.fail(QStringLiteral("the public fitness screen did not open"));
  screen->selectFitness(QStringLiteral("仰卧起坐"));
  tour.settle();
  if (!tour.save(QStringLiteral("fitness-situps"))) return false;
  screen->choosePushUpCount();
  tour.settle();
  auto sheet = screen->choosePushUpCountSheet();
  if (!sheet || !sheet->isVisible()) return tour.fail(QStringLiteral("the group-size sheet did not show"));
  if (!tour.save(QStringLiteral("fitness-group-sheet"))) return false;
  sheet->buttonTapped(1);
  tour.settle();
  // Ends as soon as the result view shows, so groups already done that day shorten the loop: after
  // two earlier ones, two more are enough.
  for (int group = 1; group <= 4 && !screen->challengeResultalterView(); ++group) {
    // Read before complete, so that a change of progress marks this group as counted. Without the
    // wait, the next group would be sent before this one was answered. A timeout does not stop the
    // loop; saveResult reports a result that fails to appear.
    const double before = screen->vorlaAddActivityModel().progress;
    screen->complete();
    RunLoop::main().runUntil([&] { return screen->vorlaAddActivityModel().progress != before; },
                             ScreenTour::kAnswerLimit);
  }
  // Also dismisses the result view, which would otherwise lie over the push-ups picture.
  if (!saveResult(tour, *screen, QStringLiteral("fitness-group-result"))) return false;
  screen->selectFitness(QStringLiteral("俯卧撑"));
  tour.settle();
  const bool saved = tour.save(QStringLiteral("fitness-pushups"));
  tour.backToRoot();
  return saved;
}

}  // namespace

namespace ScreenTourSteps {

// Either step can run first, since openFitness handles a user who has joined and one who has not.
void addFitnessSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("fitness-plank"), plankPictures);
  tour.addStep(QStringLiteral("fitness-groups"), groupPictures);
}

}  // namespace ScreenTourSteps
