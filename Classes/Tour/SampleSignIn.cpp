/*
 * Drives the login through the real views: a stage taps or posts a notification, then turns the
 * main run loop until a condition holds or a time limit passes. The opening and login stages test
 * their condition again afterwards, which tells success from a timeout, and leave a reason in
 * error_ when it does not hold. The stages build on each other, so a failed one keeps the later
 * ones from running, yet the application is ended either way.
 */
#include "SampleSignIn.h"

#include "ScreenTour.h"
#include "Shell/VLUserGuideViewController.h"

#include "Account/VLLoginView.h"
#include "Account/VLCustomTextField.h"
#include "Device/Keychain.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Kits/MessagingKit.h"
#include "Other/VLLoginSingle.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIWindow.h"
#include "UIKit/UserInput.h"

namespace {

// Seconds a page of the guide takes to turn.
constexpr double kPageTurnTime = 1.0;

bool loggedIn() { return VLLoginSingle::newinstance()->isLogined; }

std::shared_ptr<VLUserGuideViewController> shownGuide() {
  const auto window = UIWindow::keyWindow();
  return window ? std::dynamic_pointer_cast<VLUserGuideViewController>(window->rootViewController()) : nullptr;
}

}  // namespace

bool SampleSignIn::run() {
  // The && matters: submitLogin uses the form without a null check, so it may run only after
  // openLoginForm has found one.
  const bool signedIn = openLoginForm() && submitLogin();
  if (signedIn) waitForKits();
  ScreenTour::endApplication();
  return signedIn;
}

// The constant false lets a caller record the reason and fail in one expression, as in `loggedIn()
// || fail(...)`.
bool SampleSignIn::fail(const QString& reason) {
  error_ = reason;
  return false;
}

bool SampleSignIn::openLoginForm() {
  if (loggedIn()) return fail(QStringLiteral("an account is logged in already"));
  if (const auto guide = shownGuide()) {
    passTheGuide(*guide);
  } else if (ScreenTour::rootScreen()) {
    // The way a stale session opens the login screen.
    NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("chongxindenglu"));
  } else {
    return fail(QStringLiteral("the launch shows neither the first-use guide nor the tab root"));
  }
  RunLoop::main().runUntil([] { return UserInput::find<VLLoginView>() != nullptr; }, kAnswerLimit);
  if (!UserInput::find<VLLoginView>()) return fail(QStringLiteral("no login form"));
  return true;
}

void SampleSignIn::passTheGuide(const VLUserGuideViewController& guide) {
  const CGRect screen = UIScreen::mainScreen().bounds();
  const CGPoint lowerMiddle(screen.width() / 2, screen.height() - 40);
  UserInput input;
  // Counting from 1 gives one tap fewer than there are pages: four pages would take three taps and
  // leave the last one showing.
  for (int page = 1; page < VLUserGuideViewController::kPageCount; ++page) {
    input.tap(lowerMiddle);
    RunLoop::main().runFor(kPageTurnTime);
  }
  input.tap(guide.loginButton().get());
}

bool SampleSignIn::submitLogin() {
  auto* form = UserInput::find<VLLoginView>();
  form->userName()->setText(phone_);
  form->password()->setText(password_);
  // The text to find includes the two spaces between the characters.
  auto* button = UserInput::findByText(QStringLiteral("登  录"));
  if (!button) return fail(QStringLiteral("no login button"));
  UserInput().tap(button);
  RunLoop::main().runUntil(loggedIn, kAnswerLimit);
  return loggedIn() || fail(QStringLiteral("the login of %1 was refused, or its token could not be kept").arg(phone_));
}

// Nothing here turns a login into a failure: a wait that runs out just gives way to the next. If
// each used its whole limit, they would add up to 15 + 15 + 1 + 15 + 600 = 646 seconds.
void SampleSignIn::waitForKits() {
  auto& loop = RunLoop::main();
  loop.runUntil([] { return MessagingKit::sharedKit().connectionStatus() == MessagingConnectionStatus::Connected; },
                kAnswerLimit);
  // The connection starts the chat's contacts sign-in and the first sync; their answers land in the stores.
  loop.runUntil([&loop] { return loop.externalWork() == 0; }, kAnswerLimit);
  // Answers that have just landed may start more requests, so the loop runs on for a second before
  // the outside work is waited for again.
  loop.runFor(1.0);
  loop.runUntil([&loop] { return loop.externalWork() == 0; }, kAnswerLimit);
  // A keyring's prompt for the login's secrets may still be on screen: the secrets move there at its answer.
  loop.runUntil([] { return !Keychain::isWaitingForKeyring(); }, kPromptLimit);
}
