/*
 * Lays out a two-step form and passes its events to a weakly held delegate. All fields of both
 * steps are built at once, and moving between steps only attaches or detaches them, so texts
 * survive the change. nextStep hands step one's texts over but does not change the step;
 * nextStepDone does that when it is called, and popToNextStep reverses it. Whether the password
 * field has a superview is the sole record of the current step, and the main button and the back
 * button both branch on it.
 */
#include "VLRegisterView.h"

#include "VLAccountFormStyle.h"
#include "VLCustomTextField.h"
#include "VLLogoAndBackView.h"
#include "VLRegisterDelegte.h"

#include "Foundation/WeakSelf.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLCustomButton.h"
#include "Other/VLFontScale.h"
#include "Other/VLToast.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIScreen.h"
#include "Other/VLPalette.h"

namespace {

// The first failing check of step one, or nothing when the texts go to the controller.
std::optional<QString> registerStepOneProblem(const QString& phone, const QString& code) {
  // Both emptiness checks come before both length checks, so a 10-character phone with an empty
  // code reports the empty code, not the wrong phone length.
  if (phone.isEmpty()) return QStringLiteral("手机号为空");
  if (code.isEmpty()) return QStringLiteral("验证码为空");
  if (phone.length() != 11) return QStringLiteral("手机号长度不正确");
  if (code.length() != 4) return QStringLiteral("验证码为4位");
  return std::nullopt;
}

}  // namespace

// Building waits until the shared pointer exists, because the fields and buttons are given weak
// references to the view, which a constructor could not yet supply.
std::shared_ptr<VLRegisterView> VLRegisterView::initWithFrame(const CGRect& frame, UIViewController*) {
  auto view = std::make_shared<VLRegisterView>(frame);
  view->build();
  return view;
}

VLRegisterView::VLRegisterView(const CGRect& frame) : UIView(frame) {}

// Needs build() to have run, since password_ is null before it. The three step-two fields must be
// attached and detached together, or this answer no longer matches the screen.
bool VLRegisterView::atStepTwo() const { return password_->superview() != nullptr; }

// The order matters: step one is placed below the header, step two copies the phone field's frame,
// and the buttons are placed from both step-one fields.
void VLRegisterView::build() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  const double h = screen.height();
  // Both terms scale with the screen: a height of 667 gives 113.39 + 130 = 243.39.
  header_ = std::make_shared<VLLogoAndBackView>(CGRect(0, 0, screen.width(), 0.17 * h + 130 * h / 667));
  header_->setBackButtonTag(kBackTag, QStringLiteral("register_login_logo"));
  VLAccountFormStyle::onTouchUp(*header_->leftBarBtn(), this, &VLRegisterView::back);
  addSubview(header_);
  buildStepOne();
  buildStepTwo();
  buildButtons();
}

void VLRegisterView::showSchool(const QString& school) { schoolName_->setText(school); }

bool VLRegisterView::isEditingSchool() const { return schoolName_->isFirstResponder(); }

void VLRegisterView::buildStepOne() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  // On a 375 by 667 screen the phone row starts at x 60 and y 243.39 + 66.7 = 310.09 and is 255
  // wide, leaving 60 free on each side.
  const CGRect phoneFrame(0.16 * screen.width(), header_->frame().bottom() + 0.1 * screen.height(),
                          0.68 * screen.width(), 45);
  auto rows = VLAccountFormStyle::phoneCodeRows(phoneFrame);
  userName_ = rows.phone;
  identifyingCode_ = rows.code;
  getIdentifyingCodeButton_ = rows.codeButton;
  VLAccountFormStyle::onTouchUp(*getIdentifyingCodeButton_, this, &VLRegisterView::getIdentifyCode);
  for (const auto& field : {userName_, identifyingCode_}) {
    field->setDelegate(weakSelf(this));
    addSubview(field);
  }
  addSubview(getIdentifyingCodeButton_);
}

void VLRegisterView::buildStepTwo() {
  // The password takes the exact place of the phone field, so the form does not shift between
  // steps.
  const CGRect phoneFrame = userName_->frame();
  password_ = VLCustomTextField::initWithFrame(phoneFrame, QStringLiteral("lock0"), true);
  password_->setTextFieldWithTag(2, QStringLiteral("密码"), true, UIKeyboardType::Default, NSTextAlignment::Left);
  password_->setReturnKeyType(UIReturnKeyType::Go);
  // School and invitation code share one row. For a 255 wide phone field the school gets 127.5,
  // then comes a gap of 10, and the code gets 117.5, so the right edges line up.
  const CGRect schoolFrame(phoneFrame.left(), phoneFrame.bottom() + 20, phoneFrame.width() / 2, 45);
  schoolName_ = VLCustomTextField::initWithFrame(schoolFrame, QStringLiteral("学校"), false);
  schoolName_->setTextFieldWithTag(2, QString(), false, UIKeyboardType::Default, NSTextAlignment::Left);
  schoolName_->setAdjustsFontSizeToFitWidth(true);
  invationCode_ = VLAccountFormStyle::insetField(
      CGRect(schoolFrame.right() + 10, schoolFrame.top(), phoneFrame.width() / 2 - 10, 45), 1, 4,
      QStringLiteral("邀请码(选填)"), false, UIKeyboardType::ASCIICapable);
  invationCode_->setPlaceholderColor(VLPalette::kGreyLine);
  invationCode_->setAdjustsFontSizeToFitWidth(true);
  invationCode_->setReturnKeyType(UIReturnKeyType::Go);
  // The fields get their delegate but are not added to the view here; adding password_ would make
  // the form start at step two.
  for (const auto& field : {password_, schoolName_, invationCode_}) field->setDelegate(weakSelf(this));
}

void VLRegisterView::buildButtons() {
  const CGRect phoneFrame = userName_->frame();
  registerButton_ = VLAccountFormStyle::mainButton(
      CGRect(phoneFrame.left(), identifyingCode_->frame().bottom() + 20, phoneFrame.width(), 45),
      QStringLiteral("下 一 步"), true);
  registerButton_->setTag(24);
  // The view owns both buttons and they keep these actions, so capturing a strong pointer would
  // form a cycle and the view would never be freed.
  const std::weak_ptr<VLRegisterView> weak = weakSelf(this);
  // One action for both steps: the step is which fields are on screen.
  registerButton_->addTarget(
      [weak](UIControl&) {
        auto self = weak.lock();
        if (!self) return;
        if (self->atStepTwo()) {
          self->registerJudge();
        } else {
          self->nextStep();
        }
      },
      UIControlEvents::TouchUpInside);
  const CGRect main = registerButton_->frame();
  // Centred on the screen with the button's width, 30 below it; the button's frame must therefore
  // be set first.
  loginLink_ = std::make_shared<VLCustomButton>(
      CGRect(UIScreen::mainScreen().bounds().width() / 2 - main.width() / 2, main.bottom() + 30, main.width(), 20));
  loginLink_->setTag(kLoginLinkTag);
  loginLink_->setButtonWithBackgroundColor(Qt::transparent, QStringLiteral("已有账号登录>>"), 0, Qt::white,
                                           UIFont::systemFontOfSize(VLFontScale::kSmallTitle), QString());
  loginLink_->addTarget(
      [weak](UIControl& sender) {
        auto self = weak.lock();
        if (!self) return;
        if (auto delegate = self->delegate_.lock()) delegate->pushToOtherView(sender.tag());
      },
      UIControlEvents::TouchUpInside);
  addSubview(registerButton_);
  addSubview(loginLink_);
}

// Takes plain pointers because the members own the fields for the whole call.
void VLRegisterView::endEditing(std::initializer_list<VLCustomTextField*> fields) {
  for (auto* field : fields) field->resignFirstResponder();
}

// The keyboard closes and the texts are checked even without a delegate, so a toast can still
// appear. The fields stay as they are until nextStepDone is called.
void VLRegisterView::nextStep() {
  endEditing({userName_.get(), identifyingCode_.get()});
  if (const auto problem = registerStepOneProblem(userName_->text(), identifyingCode_->text())) {
    VLToast::show(sharedSelf(this), *problem);
    return;
  }
  if (auto delegate = delegate_.lock()) delegate->registernextStep(userName_->text(), identifyingCode_->text());
}

// The phone number comes from userName_, which is off screen at step two but still holds its text.
// Without a delegate not even the keyboard is closed.
void VLRegisterView::registerJudge() {
  auto delegate = delegate_.lock();
  if (!delegate) return;
  endEditing({password_.get(), schoolName_.get(), invationCode_.get()});
  delegate->registerJudge(userName_->text(), password_->text(), schoolName_->text(), invationCode_->text());
}

void VLRegisterView::getIdentifyCode() {
  auto delegate = delegate_.lock();
  if (!delegate) return;
  endEditing({userName_.get(), identifyingCode_.get()});
  // Lowered before the delegate is called, so the shared flag already has this form's value while
  // the controller handles the request. The phone text is passed on unchecked and may be empty.
  VLCommonSingleValueModel::newinstance()->isForgetPw = false;
  delegate->getIdentifyCode(userName_->text());
}

// At step two this only returns to step one: the controller is not told, and no delegate is
// needed. A second press then leaves the form.
void VLRegisterView::back() {
  if (atStepTwo()) {
    popToNextStep();
    return;
  }
  auto delegate = delegate_.lock();
  if (!delegate) return;
  endEditing({userName_.get(), identifyingCode_.get()});
  delegate->popToSuperNavigation(kBackTag);
}

void VLRegisterView::nextStepDone() {
  // A repeated call does nothing, so the fields are not attached twice.
  if (atStepTwo()) return;
  for (const auto& view :
       std::initializer_list<std::shared_ptr<UIView>>{userName_, identifyingCode_, getIdentifyingCodeButton_}) {
    // Detached views stay alive because the members still own them, and their texts are there
    // again after popToNextStep.
    view->removeFromSuperview();
  }
  for (const auto& field : {password_, schoolName_, invationCode_}) addSubview(field);
  VLAccountFormStyle::restyleMainButton(*registerButton_, QStringLiteral("注   册"));
}

// Reverses nextStepDone and does nothing at step one. Step two's texts are not cleared, so they
// reappear when the user moves forward again.
void VLRegisterView::popToNextStep() {
  if (!atStepTwo()) return;
  for (const auto& field : {password_, schoolName_, invationCode_}) field->removeFromSuperview();
  addSubview(userName_);
  addSubview(identifyingCode_);
  addSubview(getIdentifyingCodeButton_);
  VLAccountFormStyle::restyleMainButton(*registerButton_, QStringLiteral("下 一 步"));
}

void VLRegisterView::textFieldDidBeginEditing(UITextField& textField) {
  auto delegate = delegate_.lock();
  if (!delegate) return;
  if (&textField == userName_.get()) {
    delegate->startEditUserNameTextField();
    delegate->startEditUserPasswordTextField();
  }
  const CGRect main = registerButton_->frame();
  // Bottom minus height is the button's top edge, the value startEdit expects.
  delegate->startEdit(main.bottom() - main.height());
}

void VLRegisterView::textFieldDidEndEditing(UITextField&) {
  if (auto delegate = delegate_.lock()) delegate->endEdit();
}

// The password and school fields share tag 2 with nothing to check at step two: their return key only closes
// the keyboard, so it never runs step one's check on the emptied code field.
bool VLRegisterView::textFieldShouldReturn(UITextField& textField) {
  // Tag 4 submits the registration; a tag other than 4 or 2 has no effect. The result is false in
  // every case.
  if (textField.tag() == 4) {
    registerJudge();
  } else if (textField.tag() == 2) {
    textField.resignFirstResponder();
  }
  return false;
}

void VLRegisterView::touchesBegan(const UITouchList& touches, UIEvent* event) {
  // All five fields are listed, so this works at either step without asking which one is shown.
  endEditing({userName_.get(), identifyingCode_.get(), password_.get(), schoolName_.get(), invationCode_.get()});
  UIView::touchesBegan(touches, event);
}
