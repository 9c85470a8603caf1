// The account pictures: the login screen opened from the "精选" tab as a stale session opens it, its login form,
// then a login with the sample account, so that the pictures after it show a logged-in user.

#include "ScreenTourSteps.h"

#include "ScreenTour.h"
#include "Shell/rootViewController.h"

#include "Account/VLCustomTextField.h"
#include "Account/VLLoginView.h"
#include "Account/VL_RegisterAndLoginViewController.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Other/VLCustomButton.h"
#include "Other/VLLoginSingle.h"

namespace {

// The local content server's sample phone account (DevServer/AccountRoutes.h).
const QString kSamplePhone = QStringLiteral("13800138000");
const QString kSamplePassword = QStringLiteral("vorla123");

std::shared_ptr<VL_RegisterAndLoginViewController> openLoginScreen(ScreenTour& tour) {
  if (!tour.selectTab(0)) return nullptr;
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("chongxindenglu"));
  tour.settle();
  auto root = ScreenTour::rootScreen();
  for (auto shown = root ? root->presentedViewController() : nullptr; shown; shown = shown->presentedViewController()) {
    if (auto login = std::dynamic_pointer_cast<VL_RegisterAndLoginViewController>(shown)) return login;
  }
  return nullptr;
}

bool loginForm(ScreenTour& tour) {
  auto screen = openLoginScreen(tour);
  if (!screen) return tour.fail(QStringLiteral("no login screen"));
  return tour.save(QStringLiteral("account-login"));
}

bool logIn(ScreenTour& tour) {
  auto screen = openLoginScreen(tour);
  if (!screen) return tour.fail(QStringLiteral("no login screen"));
  auto form = screen->loginView();
  form->userName()->setText(kSamplePhone);
  form->password()->setText(kSamplePassword);
  form->loginButton()->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  RunLoop::main().runUntil([] { return VLLoginSingle::newinstance()->isLogined; }, ScreenTour::kAnswerLimit);
  tour.settle();
  if (!VLLoginSingle::newinstance()->isLogined) return tour.fail(QStringLiteral("the sample login was refused"));
  tour.backToRoot();
  return tour.save(QStringLiteral("account-logged-in"));
}

}  // namespace

namespace ScreenTourSteps {

void addAccountSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("account-login"), loginForm);
  tour.addStep(QStringLiteral("account-log-in"), logIn);
}

}  // namespace ScreenTourSteps
