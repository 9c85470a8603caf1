/*
 * Lays out two captioned password fields and a confirm button and passes both texts to a weakly
 * held delegate. The confirm and back buttons follow the same path: find the delegate, close the
 * keyboard, then call it. Without a delegate neither does anything. Touching the view outside the
 * fields also closes the keyboard.
 */
#include "VLSetNewPasswordView.h"

#include "VLAccountFormStyle.h"
#include "VLCustomTextField.h"
#include "VLLogoAndBackView.h"
#include "VLSetNewPasswordDelegte.h"

#include "Other/VLCustomButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

namespace {

std::shared_ptr<UILabel> newPasswordCaption(const CGRect& frame, const QString& text) {
  auto label = std::make_shared<UILabel>(frame);
  label->setText(text);
  label->setTextColor(Qt::white);
  return label;
}

}  // namespace

// build() runs after construction because the fields take a weak reference to the view, which
// needs an owning shared pointer.
std::shared_ptr<VLSetNewPasswordView> VLSetNewPasswordView::initWithFrame(const CGRect& frame, UIViewController*) {
  auto view = std::make_shared<VLSetNewPasswordView>(frame);
  view->build();
  return view;
}

VLSetNewPasswordView::VLSetNewPasswordView(const CGRect& frame) : UIView(frame) {}

void VLSetNewPasswordView::build() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  header_ = std::make_shared<VLLogoAndBackView>(CGRect(0, 0, screen.width(), 0.2 * screen.height() + 100));
  header_->setBackButtonTag(kBackTag, QString());
  VLAccountFormStyle::onTouchUp(*header_->leftBarBtn(), this, &VLSetNewPasswordView::back);
  addSubview(header_);

  // Each frame is derived from the one above it. On a 375 by 667 screen the captions start at y
  // 133.4 and 218.4, the fields at 163.4 and 248.4, and the button at 313.4. The header reaches
  // down to 233.4, so these views overlap it and are added after it to lie on top.
  const CGRect firstCaption(0.16 * screen.width(), 0.2 * screen.height(), 0.68 * screen.width(), 20);
  const CGRect firstField(firstCaption.left(), firstCaption.bottom() + 10, firstCaption.width(), 45);
  const CGRect secondCaption(firstField.left(), firstField.bottom() + 10, firstField.width(), 20);
  const CGRect secondField(secondCaption.left(), secondCaption.bottom() + 10, secondCaption.width(), 45);
  addSubview(newPasswordCaption(firstCaption, QStringLiteral("新密码")));
  addSubview(newPasswordCaption(secondCaption, QStringLiteral("确认密码")));
  newPassword_ = VLAccountFormStyle::insetField(firstField, 10, 1, QString(), true, UIKeyboardType::Default);
  confirmPassword_ = VLAccountFormStyle::insetField(secondField, 10, 3, QString(), true, UIKeyboardType::Default);
  for (const auto& field : {newPassword_, confirmPassword_}) {
    field->setDelegate(weakSelf(this));
    addSubview(field);
  }
  confirmButton_ = VLAccountFormStyle::mainButton(
      CGRect(secondField.left(), secondField.bottom() + 20, firstField.width(), 45), QStringLiteral("确   认"), true);
  VLAccountFormStyle::onTouchUp(*confirmButton_, this, &VLSetNewPasswordView::setPasswordSuccess);
  addSubview(confirmButton_);
}

// Asks both fields, so callers need not know which one is being edited.
void VLSetNewPasswordView::endFieldEditing() {
  newPassword_->resignFirstResponder();
  confirmPassword_->resignFirstResponder();
}

// Both texts are passed on as typed, even when they are empty or differ.
void VLSetNewPasswordView::setPasswordSuccess() {
  auto delegate = delegate_.lock();
  if (!delegate) return;
  endFieldEditing();
  delegate->setPasswordSuccess(newPassword_->text(), confirmPassword_->text());
}

void VLSetNewPasswordView::back() {
  auto delegate = delegate_.lock();
  if (!delegate) return;
  endFieldEditing();
  delegate->popToSuperNavigation(kBackTag);
}

void VLSetNewPasswordView::textFieldDidEndEditing(UITextField&) {
  if (auto delegate = delegate_.lock()) delegate->endEdit();
}

void VLSetNewPasswordView::touchesBegan(const UITouchList& touches, UIEvent* event) {
  endFieldEditing();
  // The base class still gets the touch after the keyboard is closed.
  UIView::touchesBegan(touches, event);
}
