/*
 * Puts the login screen into a known state and gives its tests their helpers. SetUp() points the
 * app at the test server, installs an empty session and shows a plain host, on which open()
 * presents the screen; logIn() then fills in the form and taps its button. The outcome is read
 * back from the screen's subviews, the server's list of requests and a counter raised by the
 * relogin notification.
 */
#include "LoginScreenFixture.h"

#include "Account/VLCustomTextField.h"
#include "Account/VLLoginView.h"

#include "Foundation/Settings.h"
#include "Other/VLCustomButton.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLRoutes.h"
#include "Other/VLWhetherReachableModel.h"
#include "UIKit/ProgressHUD.h"
#include "VLLoginViewTestAPI.h"
#include "VL_RegisterAndLoginViewControllerTestAPI.h"

void LoginScreenFixture::SetUp() {
  Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
  // A fixed answer keeps the tests independent of the machine's own network state.
  VLWhetherReachableModel::setReachabilityQuestion([] { return true; });
  // Nobody logged in: the local user's session.
  VLLoginSingle::newinstanceWith(std::make_shared<VLLoginSingle>());
  host_ = std::make_shared<UIViewController>();
  driver_.show(host_);
  // The callback captures this, so the subscription is kept as a member of the same fixture.
  reloginSubscription_ = NotificationCenter::defaultCenter().addObserver(
      this, QStringLiteral("USER_RELOGIN_SUCCEED"), nullptr, [this](const Notification&) { ++relogins_; });
}

std::shared_ptr<VL_RegisterAndLoginViewController> LoginScreenFixture::open() {
  auto screen = std::dynamic_pointer_cast<VL_RegisterAndLoginViewController>(VLRoutes::make(VLLoginRoute{}));
  host_->presentViewController(screen, false);
  driver_.runFor(0.5);
  return screen;
}

void LoginScreenFixture::logIn(VL_RegisterAndLoginViewController& screen, const QString& phone,
                               const QString& password) {
  VL_RegisterAndLoginViewControllerTestAPI::loginView(screen)->userName()->setText(phone);
  VL_RegisterAndLoginViewControllerTestAPI::loginView(screen)->password()->setText(password);
  driver_.tap(VLLoginViewTestAPI::loginButton(*VL_RegisterAndLoginViewControllerTestAPI::loginView(screen)).get());
}

// Looks at direct subviews only, in their order; a HUD deeper in the tree is not reported.
QStringList LoginScreenFixture::toasts(const UIView& view) {
  QStringList texts;
  for (const auto& subview : view.subviews())
    if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(subview)) texts << hud->labelText();
  return texts;
}

int LoginScreenFixture::requestsTo(const QString& prefix) const {
  int count = 0;
  // The comparison adds 1 or 0. Being a prefix test, it also counts longer paths that begin with
  // the same text.
  for (const auto& request : server().requests()) count += request.path.startsWith(prefix);
  return count;
}

QString LoginScreenFixture::lastPathUnder(const QString& prefix) const {
  QString path;
  for (const auto& request : server().requests()) {
    // There is no early exit, so a later match replaces an earlier one; without a match the path
    // stays empty.
    if (request.path.startsWith(prefix)) path = request.path;
  }
  return path;
}

bool LoginScreenFixture::loggedIn() const { return VLLoginSingle::newinstance()->isLogined; }
