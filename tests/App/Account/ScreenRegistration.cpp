/*
 * Walks the registration form on display from phone number to first profile, with a run-loop wait
 * before each tap. registerNumber() comes first; sendFirstProfile() needs the profile form that
 * follows it.
 */
#include "ScreenRegistration.h"

#include "Account/VLCustomTextField.h"
#include "Account/VLPersonInfoSetView.h"
#include "Account/VLRegisterView.h"
#include "Foundation/RunLoop.h"
#include "Other/VLCustomButton.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLSessionFiles.h"
#include "UIKit/UserInput.h"

namespace {

// The form on display moves between its pages; a tap waits for the move to end.
void tap(const UIView* view) {
  RunLoop::main().runFor(0.5);
  UserInput().tap(view);
}

}  // namespace

QString ScreenRegistration::unusedPhone() {
  static int registered = 0;
  // The counter is padded to eight digits: the first call gives 13600000000, the second
  // 13600000001. It restarts with the process.
  return QStringLiteral("136%1").arg(registered++, 8, 10, QLatin1Char('0'));
}

bool ScreenRegistration::registerNumber(const QString& phone) {
  auto& loop = RunLoop::main();
  auto* form = UserInput::find<VLRegisterView>();
  if (!form) return false;
  form->userName()->setText(phone);
  tap(form->getIdentifyingCodeButton().get());
  // The countdown on the button tells that the code came.
  if (!loop.runUntil([form] { return !form->getIdentifyingCodeButton()->isUserInteractionEnabled(); })) return false;
  // For 13600000001 the code is 0001.
  form->identifyingCode()->setText(phone.right(4));
  tap(form->registerButton().get());
  // One button serves both pages: its first tap checks the code and turns the page, its second
  // sends the password and school.
  if (!form->atStepTwo()) return false;
  form->password()->setText(QStringLiteral("secret6"));
  form->schoolName()->setText(QStringLiteral("北京大学"));
  tap(form->registerButton().get());
  const auto loggedIn = [] { return VLLoginSingle::newinstance()->isLogined; };
  loop.runUntil(loggedIn);
  return loggedIn() && !VLSessionFiles::userToken().isEmpty();
}

bool ScreenRegistration::sendFirstProfile(const QString& nickname) {
  auto* profile = UserInput::find<VLPersonInfoSetView>();
  if (!profile) return false;
  profile->nickName()->setText(nickname);
  tap(profile->sexButton(VLPersonInfoSetView::kMaleTag).get());
  tap(profile->loginButton().get());
  // The session taking over the nickname is the sign of success; a time-out gives false.
  return RunLoop::main().runUntil([nickname] { return VLLoginSingle::newinstance()->userName == nickname; });
}
