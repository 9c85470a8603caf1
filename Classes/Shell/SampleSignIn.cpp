/*
 * Logs an account in by working the real login form: it opens the form with a notification, fills
 * in phone and password, taps the button and waits for the kits to connect. Each wait runs the
 * main loop until its condition holds or kAnswerLimit passes, so the result is checked again
 * afterwards where it matters.
 */
#include "SampleSignIn.h"

#include "ScreenTour.h"

#include "Account/VLLoginView.h"
#include "Account/VLCustomTextField.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/RunLoop.h"
#include "Kits/MessagingKit.h"
#include "Other/VLLoginSingle.h"
#include "UIKit/UserInput.h"

namespace {

bool loggedIn() { return VLLoginSingle::newinstance()->isLogined; }

}  // namespace

bool SampleSignIn::run() {
  const bool signedIn = openLoginForm() && submitLogin();
  if (signedIn) waitForKits();
  // The application is ended after a failure too; the && above merely skips the remaining steps.
  ScreenTour::endApplication();
  return signedIn;
}

bool SampleSignIn::fail(const QString& reason) {
  error_ = reason;
  return false;
}

bool SampleSignIn::openLoginForm() {
  if (!ScreenTour::rootScreen()) return fail(QStringLiteral("the launch shows no tab root (a first launch?)"));
  if (loggedIn()) return fail(QStringLiteral("an account is logged in already"));
  // The way a stale session opens the login screen.
  NotificationCenter::defaultCenter().postNotificationName(QStringLiteral("chongxindenglu"));
  RunLoop::main().runUntil([] { return UserInput::find<VLLoginView>() != nullptr; }, kAnswerLimit);
  if (!UserInput::find<VLLoginView>()) return fail(QStringLiteral("no login form"));
  return true;
}

bool SampleSignIn::submitLogin() {
  // Not null here: openLoginForm() has just found the form and the loop has not run since.
  auto* form = UserInput::find<VLLoginView>();
  form->userName()->setText(phone_);
  form->password()->setText(password_);
  auto* button = UserInput::findByText(QStringLiteral("登  录"));
  if (!button) return fail(QStringLiteral("no login button"));
  UserInput().tap(button);
  RunLoop::main().runUntil(loggedIn, kAnswerLimit);
  // Running out of time ends in this same message.
  return loggedIn() || fail(QStringLiteral("the login of %1 was refused").arg(phone_));
}

void SampleSignIn::waitForKits() {
  auto& loop = RunLoop::main();
  loop.runUntil([] { return MessagingKit::sharedKit().connectionStatus() == MessagingConnectionStatus::Connected; },
                kAnswerLimit);
  // The connection starts the chat's contacts sign-in and the first sync; their answers land in the stores.
  loop.runUntil([&loop] { return loop.externalWork() == 0; }, kAnswerLimit);
  // No outstanding work may only mean that the next request has not started yet, so the loop runs
  // on for a second before the count is waited for again.
  loop.runFor(1.0);
  loop.runUntil([&loop] { return loop.externalWork() == 0; }, kAnswerLimit);
}
