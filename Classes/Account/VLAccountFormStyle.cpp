/*
 * Builds ready-styled controls for the account forms out of VLCustomButton and VLCustomTextField.
 * phoneCodeRows combines the smaller helpers: it derives the code field and its button from the
 * phone's frame, using insetField for the one and setIdleCodeButton for the other. No state is
 * kept here, so the caller adds the new controls to its view and connects their actions.
 */
#include "VLAccountFormStyle.h"

#include "VLCustomTextField.h"

#include "Other/VLCustomButton.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIColor.h"

std::shared_ptr<VLCustomButton> VLAccountFormStyle::mainButton(const CGRect& frame, const QString& title,
                                                               bool largeFont) {
  auto button = std::make_shared<VLCustomButton>(frame);
  button->setButtonWithBackgroundColor(
      VLPalette::kAccent, title, 0, Qt::white,
      largeFont ? std::optional(UIFont::systemFontOfSize(VLFontScale::kExtraLargeTitle)) : std::nullopt, QString());
  button->setTitleColor(VLPalette::kText, UIControlState::Normal);
  return button;
}

// The font becomes kExtraLargeTitle whatever `largeFont` the button was made with.
void VLAccountFormStyle::restyleMainButton(VLCustomButton& button, const QString& title) {
  button.setButtonWithBackgroundColor(VLPalette::kAccent, title, 0, Qt::white,
                                      UIFont::systemFontOfSize(VLFontScale::kExtraLargeTitle), QString());
}

void VLAccountFormStyle::setIdleCodeButton(VLCustomButton& button) {
  button.setButtonWithBackgroundColor(Qt::transparent, QStringLiteral("获取验证"), 1, Qt::white,
                                      UIFont::systemFontOfSize(VLFontScale::kSmallTitle), QString());
  // A button whose touches were switched off takes them again once it is back in its idle look.
  button.setUserInteractionEnabled(true);
}

std::shared_ptr<VLCustomTextField> VLAccountFormStyle::insetField(const CGRect& frame, double inset, qint64 tag,
                                                                  const QString& placeholder, bool secure,
                                                                  UIKeyboardType keyboard) {
  auto field = VLCustomTextField::initWithFrame(frame, QString(), false);
  field->setTextFieldWithTag(tag, placeholder, secure, keyboard, NSTextAlignment::Left);
  // This replaces the left view that initWithFrame put in, so it has to follow it. The field's own
  // leftViewRectForBounds still moves the blank view to the right by kLeftViewShift.
  field->setLeftView(std::make_shared<UIView>(CGRect(0, 0, inset, frame.height())));
  return field;
}

VLAccountFormStyle::PhoneCodeRows VLAccountFormStyle::phoneCodeRows(const CGRect& phoneFrame) {
  PhoneCodeRows rows;
  rows.phone = VLCustomTextField::initWithFrame(phoneFrame, QStringLiteral("phone0"), true);
  rows.phone->setTextFieldWithTag(1, QStringLiteral("手机"), false, UIKeyboardType::NumberPad, NSTextAlignment::Left);
  // The two parts and the 10-point gap fill the phone's width: for a phone field at x 50 and 200
  // wide, the code field spans 50 to 170 and the button 180 to 250.
  const CGRect codeFrame(phoneFrame.left(), phoneFrame.bottom() + 20, 0.6 * phoneFrame.width(), 45);
  rows.code = insetField(codeFrame, 10, 3, QStringLiteral("验证码"), false, UIKeyboardType::NumberPad);
  // Has to come after insetField, whose setTextFieldWithTag paints the placeholder white.
  rows.code->setPlaceholderColor(VLPalette::kPaleBackground);
  rows.codeButton = std::make_shared<VLCustomButton>(
      CGRect(codeFrame.right() + 10, codeFrame.top(), 0.4 * phoneFrame.width() - 10, 45));
  setIdleCodeButton(*rows.codeButton);
  return rows;
}
