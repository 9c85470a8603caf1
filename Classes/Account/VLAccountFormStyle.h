#pragma once
// The pieces the account forms share: the yellow main button, the code button in its idle look, and a touch-up
// action that reaches its form only while the form is alive.

#include "Foundation/WeakSelf.h"
#include "UIKit/UIControl.h"
#include "UIKit/UITextInputTraits.h"

#include <memory>

class VLCustomButton;
class VLCustomTextField;

class VLAccountFormStyle {
public:
  VLAccountFormStyle() = delete;

  // RGB 255/209/69 with a dark title; no font: the button's default one.
  static std::shared_ptr<VLCustomButton> mainButton(const CGRect& frame, const QString& title, bool largeFont);
  // Restyles a main button with another title (same colour, font 20, no border).
  static void restyleMainButton(VLCustomButton& button, const QString& title);
  // "获取验证" on a clear background with a white border; takes touches.
  static void setIdleCodeButton(VLCustomButton& button);
  // A field with a blank left inset of `inset` points; the caller colours the placeholder.
  static std::shared_ptr<VLCustomTextField> insetField(const CGRect& frame, double inset, qint64 tag,
                                                       const QString& placeholder, bool secure,
                                                       UIKeyboardType keyboard);

  // The phone field and, under it, the code field with the code button, laid out from the phone's frame.
  struct PhoneCodeRows {
    std::shared_ptr<VLCustomTextField> phone;
    std::shared_ptr<VLCustomTextField> code;
    std::shared_ptr<VLCustomButton> codeButton;
  };
  static PhoneCodeRows phoneCodeRows(const CGRect& phoneFrame);

  template <typename Form>
  static void onTouchUp(UIControl& control, Form* form, void (Form::*action)()) {
    control.addTarget(
        [weak = weakSelf(form), action](UIControl&) {
          if (auto self = weak.lock()) ((*self).*action)();
        },
        UIControlEvents::TouchUpInside);
  }
};
