// The account pictures: the login screen opened from the "精选" tab as a stale session opens it, its login form,
// the registration form at both steps (a new number confirmed with the sample server's code), the school search
// with results, the first profile form, the password reset form and the privacy page; then a login with the
// sample account, so that the pictures after it show a logged-in user, and that user's nickname and sex editors and
// the password change, each opened from the personal data screen, and that screen with its logout.

#include "ScreenTourAccounts.h"
#include "ScreenTourSteps.h"

#include "ScreenTour.h"
#include "Shell/rootViewController.h"

#include "Account/VLCustomTextField.h"
#include "Account/VLLoginView.h"
#include "Account/VLPersonalDataViewController.h"
#include "Account/VLPrivacyPolicyViewController.h"
#include "Account/VLRegisterView.h"
#include "Account/VLSchoolLocationHeadView.h"
#include "Account/VLSchoolLocationViewController.h"
#include "Account/VL_RegisterAndLoginViewController.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Mine/VLZMyViewController.h"
#include "Other/VLCustomButton.h"
#include "Other/VLLoginSingle.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITextView.h"
#include "UIKit/UserInput.h"

namespace {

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

// A number the sample server does not know yet; its SMS code is its last four digits (DevServer/AccountRoutes.h).
const QString kTourNewPhone = QStringLiteral("13912345678");

void tapTourControl(UIControl& control) { control.sendActionsForControlEvents(UIControlEvents::TouchUpInside); }

bool registrationForm(ScreenTour& tour) {
  tour.backToRoot();
  auto screen = openLoginScreen(tour);
  if (!screen) return tour.fail(QStringLiteral("no login screen"));
  screen->haveNoCounter();
  tour.settle();
  auto* form = UserInput::find<VLRegisterView>();
  if (!form) return tour.fail(QStringLiteral("no registration form"));
  form->userName()->setText(kTourNewPhone);
  tapTourControl(*form->getIdentifyingCodeButton());
  tour.settle();
  RunLoop::main().runFor(1.0);
  if (!tour.save(QStringLiteral("account-register"))) return false;
  form->identifyingCode()->setText(kTourNewPhone.right(4));
  tapTourControl(*form->registerButton());
  if (!form->atStepTwo()) return tour.fail(QStringLiteral("the sample code was not accepted"));
  form->password()->setText(QStringLiteral("vorla456"));
  form->invationCode()->setText(QStringLiteral("VORLA"));
  tour.settle();
  if (!tour.save(QStringLiteral("account-register-step2"))) return false;

  // The school field opens the search.
  form->schoolName()->becomeFirstResponder();
  tour.settle();
  auto picker = std::dynamic_pointer_cast<VLSchoolLocationViewController>(screen->presentedViewController());
  if (!picker) return tour.fail(QStringLiteral("no school search"));
  auto text = picker->headView()->schoolNameTextView();
  text->setText(QStringLiteral("北京"));
  picker->textViewDidChange(*text);
  RunLoop::main().runUntil([&] { return !picker->schools().isEmpty(); }, ScreenTour::kAnswerLimit);
  tour.settle();
  const bool saved = tour.save(QStringLiteral("account-school-search"));
  picker->popPersonal();
  tour.settle();
  form->schoolName()->resignFirstResponder();
  return saved;
}

bool otherAccountPages(ScreenTour& tour) {
  tour.backToRoot();
  auto screen = openLoginScreen(tour);
  if (!screen) return tour.fail(QStringLiteral("no login screen"));
  screen->pushToOtherView(24);
  tour.settle();
  if (!tour.save(QStringLiteral("account-first-profile"))) return false;
  screen->pushToOtherView(23);
  tour.settle();
  if (!tour.save(QStringLiteral("account-password-reset"))) return false;
  screen->privacyPolicy();
  tour.settle();
  RunLoop::main().runFor(1.0);
  const bool saved = tour.save(QStringLiteral("account-privacy"));
  // The pages over the login screen close one by one, as a user closes them.
  if (auto page = std::dynamic_pointer_cast<VLPrivacyPolicyViewController>(screen->presentedViewController())) {
    page->popLogin();
    tour.settle();
  }
  tour.backToRoot();
  return saved;
}

// Logs the sample account in and goes back to the tab's root.
bool signIn(ScreenTour& tour) {
  auto screen = openLoginScreen(tour);
  if (!screen) return tour.fail(QStringLiteral("no login screen"));
  auto* form = UserInput::find<VLLoginView>();
  if (!form) return tour.fail(QStringLiteral("no login form"));
  form->userName()->setText(ScreenTourAccounts::kSamplePhone);
  form->password()->setText(ScreenTourAccounts::kPassword);
  if (!ScreenTour::tapText(QStringLiteral("登  录"))) return tour.fail(QStringLiteral("no login button"));
  RunLoop::main().runUntil([] { return VLLoginSingle::newinstance()->isLogined; }, ScreenTour::kAnswerLimit);
  tour.settle();
  if (!VLLoginSingle::newinstance()->isLogined) return tour.fail(QStringLiteral("the sample login was refused"));
  tour.backToRoot();
  return true;
}

bool logIn(ScreenTour& tour) { return signIn(tour) && tour.save(QStringLiteral("account-logged-in")); }

// "个人设置" as the "我" tab's profile row opens it; nullptr when it does not open.
std::shared_ptr<VLPersonalDataViewController> openPersonalData(ScreenTour& tour) {
  if (!tour.selectTab(3)) return nullptr;
  auto navigation = tour.visibleNavigationController();
  auto tab = navigation ? std::dynamic_pointer_cast<VLZMyViewController>(navigation->topViewController()) : nullptr;
  if (!tab) return nullptr;
  UserInput().tap(tab->tableView()->cellForRowAtIndexPath(NSIndexPath(0, 0)).get());
  tour.settle();
  return std::dynamic_pointer_cast<VLPersonalDataViewController>(navigation->topViewController());
}

// The editors of the logged-in user's nickname and sex and the password change, each opened by its row of
// "个人设置" and pictured with the user's data in it, then closed by its back arrow.
bool profileEditors(ScreenTour& tour) {
  auto screen = openPersonalData(tour);
  if (!screen) return tour.fail(QStringLiteral("no personal data screen"));
  const std::pair<QString, QString> editors[] = {
      {QStringLiteral("   昵称"), QStringLiteral("account-nickname-editor")},
      {QStringLiteral("   性别"), QStringLiteral("account-sex-chooser")},
      {QStringLiteral("   更改密码"), QStringLiteral("account-change-password")}};
  auto navigation = screen->navigationController();
  for (const auto& [row, picture] : editors) {
    if (!ScreenTour::tapText(row)) return tour.fail(QStringLiteral("no row %1").arg(row.trimmed()));
    tour.settle();
    if (navigation->topViewController() == screen)
      return tour.fail(QStringLiteral("%1 opened nothing").arg(row.trimmed()));
    if (!tour.save(picture)) return false;
    navigation->popViewControllerAnimated(false);
    tour.settle();
  }
  tour.backToRoot();
  return true;
}

// The personal data screen as the "我" tab opens it, its year picker, then the logout and the logged-out "我"
// tab; the sample account logs in again for the pictures that follow.
bool personalData(ScreenTour& tour) {
  // Opened by the tab's profile row, so that the tab hears of the logout.
  auto screen = openPersonalData(tour);
  if (!screen) return tour.fail(QStringLiteral("no personal data screen"));
  if (!tour.save(QStringLiteral("account-personal-data"))) return false;
  screen->customTime();
  tour.settle();
  if (!tour.save(QStringLiteral("account-year-picker"))) return false;
  screen->dismissViewControllerAnimated(false);
  tour.settle();
  // The album the portrait row opens.
  screen->pickHeadPhoto();
  tour.settle();
  auto root = ScreenTour::rootScreen();
  auto picker = root ? std::dynamic_pointer_cast<UIImagePickerController>(root->presentedViewController()) : nullptr;
  if (!picker) return tour.fail(QStringLiteral("no album for the portrait"));
  if (!tour.save(QStringLiteral("account-portrait-album"))) return false;
  picker->cancel();
  tour.settle();
  screen->askLogout();
  tour.settle();
  const auto alerts = UIAlertView::pendingAlerts();
  if (alerts.empty()) return tour.fail(QStringLiteral("no logout prompt"));
  alerts.front()->buttonTapped(1);
  tour.settle();
  if (VLLoginSingle::newinstance()->isLogined) {
    const auto shown = UIAlertView::pendingAlerts();
    return tour.fail(QStringLiteral("the logout did not end the session: %1")
                         .arg(shown.empty() ? QString() : shown.front()->message()));
  }
  tour.backToRoot();
  if (!tour.save(QStringLiteral("account-mine-logged-out"))) return false;
  return signIn(tour);
}

}  // namespace

namespace ScreenTourSteps {

void addAccountSteps(ScreenTour& tour) {
  tour.addStep(QStringLiteral("account-login"), loginForm);
  tour.addStep(QStringLiteral("account-register"), registrationForm);
  tour.addStep(QStringLiteral("account-pages"), otherAccountPages);
  tour.addStep(QStringLiteral("account-log-in"), logIn);
  tour.addStep(QStringLiteral("account-editors"), profileEditors);
  tour.addStep(QStringLiteral("account-personal-data"), personalData);
}

}  // namespace ScreenTourSteps
