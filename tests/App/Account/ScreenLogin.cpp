/*
 * Finds the login form and its button among the views on display, fills the form in and polls the
 * shared session until it reports a login.
 */
#include "ScreenLogin.h"

#include "Account/VLCustomTextField.h"
#include "Account/VLLoginView.h"
#include "Foundation/RunLoop.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLRoutes.h"
#include "Other/VLSessionFiles.h"
#include "UIKit/UserInput.h"

bool ScreenLogin::logIn(UIViewController& host, const QString& phone, const QString& password) {
  host.presentViewController(VLRoutes::make(VLLoginRoute{}), false);
  auto& loop = RunLoop::main();
  loop.runFor(0.5);
  auto* form = UserInput::find<VLLoginView>();
  auto* button = UserInput::findByText(QStringLiteral("登  录"));
  if (!form || !button) return false;
  form->userName()->setText(phone);
  form->password()->setText(password);
  UserInput().tap(button);
  const auto loggedIn = [] { return VLLoginSingle::newinstance()->isLogined; };
  loop.runUntil(loggedIn);
  // The wait can also end by running out of time, so the flag is read again.
  return loggedIn() && !VLSessionFiles::userToken().isEmpty();
}
