/*
 * Shows the form that asks for a phone number and its code, and passes the input to a delegate.
 * build lays out header, fields and buttons, and the touch handlers fetch the delegate, end the
 * editing and then hand over the texts. The delegate is held weakly, so once it is gone the
 * handlers do nothing. The form does not judge the input; empty texts are passed on as well.
 */
#include "VLForgetPasswordView.h"

#include "VLAccountFormStyle.h"
#include "VLCustomTextField.h"
#include "VLForgetPasswordDelegte.h"
#include "VLLogoAndBackView.h"

#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLCustomButton.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIScreen.h"

std::shared_ptr<VLForgetPasswordView> VLForgetPasswordView::initWithFrame(const CGRect& frame, UIViewController*) {
  auto view = std::make_shared<VLForgetPasswordView>(frame);
  // Kept out of the constructor because build hands out weak pointers to the view, which need a
  // shared_ptr that already owns it.
  view->build();
  return view;
}

VLForgetPasswordView::VLForgetPasswordView(const CGRect& frame) : UIView(frame) {}

void VLForgetPasswordView::build() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  // The header reaches below the top of the phone field: on a screen 667 high it ends at 233.4,
  // while the field starts at 200.1. The fields are therefore added after it, so that they lie on
  // top.
  header_ = std::make_shared<VLLogoAndBackView>(CGRect(0, 0, screen.width(), 0.2 * screen.height() + 100));
  header_->setBackButtonTag(kBackTag, QString());
  VLAccountFormStyle::onTouchUp(*header_->leftBarBtn(), this, &VLForgetPasswordView::back);
  addSubview(header_);

  // Margins of 0.16 on both sides centre the form: a screen 375 wide gives x 60 and a width of
  // 255.
  const CGRect phoneFrame(0.16 * screen.width(), 0.3 * screen.height(), 0.68 * screen.width(), 45);
  auto rows = VLAccountFormStyle::phoneCodeRows(phoneFrame);
  userName_ = rows.phone;
  identifyingCode_ = rows.code;
  getIdentifyingCodeButton_ = rows.codeButton;
  userName_->setText(VLCommonSingleValueModel::newinstance()->remainUserName);
  VLAccountFormStyle::onTouchUp(*getIdentifyingCodeButton_, this, &VLForgetPasswordView::getIdentifyCode);
  nextButton_ = VLAccountFormStyle::mainButton(
      CGRect(phoneFrame.left(), identifyingCode_->frame().bottom() + 20, phoneFrame.width(), 45),
      QStringLiteral("下 一 步"), false);
  nextButton_->setTag(28);
  VLAccountFormStyle::onTouchUp(*nextButton_, this, &VLForgetPasswordView::nextStep);
  for (const auto& field : {userName_, identifyingCode_}) {
    field->setDelegate(weakSelf(this));
    addSubview(field);
  }
  addSubview(getIdentifyingCodeButton_);
  addSubview(nextButton_);
}

void VLForgetPasswordView::endFieldEditing() {
  userName_->resignFirstResponder();
  identifyingCode_->resignFirstResponder();
}

void VLForgetPasswordView::getIdentifyCode() {
  auto delegate = delegate_.lock();
  if (!delegate) return;
  // Raised before the delegate is called, so that it can already read the flag while it handles
  // the request.
  VLCommonSingleValueModel::newinstance()->isForgetPw = true;
  userName_->resignFirstResponder();
  delegate->getIdentifyCode(userName_->text());
}

void VLForgetPasswordView::nextStep() {
  auto delegate = delegate_.lock();
  if (!delegate) return;
  // Ending the editing can call the delegate's endEdit through textFieldDidEndEditing, before
  // nextStep is called.
  endFieldEditing();
  delegate->nextStep(userName_->text(), identifyingCode_->text());
}

void VLForgetPasswordView::back() {
  auto delegate = delegate_.lock();
  // The local shared_ptr keeps the delegate alive until its call returns, even if the pop releases
  // it elsewhere.
  if (!delegate) return;
  endFieldEditing();
  delegate->popToSuperNavigation(kBackTag);
}

void VLForgetPasswordView::textFieldDidEndEditing(UITextField&) {
  if (auto delegate = delegate_.lock()) delegate->endEdit();
}

void VLForgetPasswordView::touchesBegan(const UITouchList& touches, UIEvent* event) {
  // A touch on the form's free area closes the keyboard and is still passed on to the base class.
  endFieldEditing();
  UIView::touchesBegan(touches, event);
}
