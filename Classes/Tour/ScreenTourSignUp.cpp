/*
 * Drives the sign-up button by its visible text, running the main run loop after each tap until
 * the expected change shows or the answer limit passes.
 */
#include "ScreenTourSignUp.h"

#include "ScreenTour.h"

#include "Activity/VLVorlaAddPersonInfoView.h"
#include "Foundation/RunLoop.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLVorlaTextFieldView.h"
#include "UIKit/UserInput.h"

namespace {

const QString kSignUp = QStringLiteral("立即报名");
const QString kConfirm = QStringLiteral("确定");

// The join's answer has come: the button reads "已报名" or the body alert asks.
bool answered() { return UserInput::find<VLVorlaAddPersonInfoView>() || !UserInput::findByText(kSignUp); }

}  // namespace

bool ScreenTourSignUp::signUp(ScreenTour& tour) {
  RunLoop::main().runUntil([] { return UserInput::findByText(kSignUp) != nullptr; }, ScreenTour::kAnswerLimit);
  if (!ScreenTour::tapText(kSignUp)) return false;
  RunLoop::main().runUntil(answered, ScreenTour::kAnswerLimit);
  auto* alert = UserInput::find<VLVorlaAddPersonInfoView>();
  // No alert counts as success, even if the wait timed out: true means the button was tapped, not
  // that the join was accepted.
  if (!alert) return true;
  tour.settle();
  alert->heightTextField()->setText(QStringLiteral("168"));
  alert->weightTextField()->setText(QStringLiteral("55"));
  ScreenTour::tapText(kConfirm);
  // A height of 0 stands for unknown, so the typed 168 arriving in the login state ends the wait.
  RunLoop::main().runUntil([] { return VLLoginSingle::newinstance()->userHeight != 0; }, ScreenTour::kAnswerLimit);
  return true;
}
