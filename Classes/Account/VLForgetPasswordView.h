#pragma once
// Page 3 of the login screen: the phone number (preset to the last login's) and the SMS code of a password
// reset. A passive form: it closes the keyboard and hands the texts to its delegate, which checks them; the
// code request marks the code, its button and its countdown as this page's (isForgetPw).

#include "UIKit/UITextFieldDelegate.h"
#include "UIKit/UIView.h"

#include <memory>

class UIViewController;
class VLCustomButton;
class VLCustomTextField;
class VLForgetPasswordDelegte;
class VLLogoAndBackView;

class VLForgetPasswordView : public UIView, public UITextFieldDelegate {
public:
  static constexpr qint64 kBackTag = 4;

  static std::shared_ptr<VLForgetPasswordView> initWithFrame(const CGRect& frame, UIViewController* andViewController);
  explicit VLForgetPasswordView(const CGRect& frame);

  void setDelegate(std::weak_ptr<VLForgetPasswordDelegte> delegate) { delegate_ = std::move(delegate); }

  std::shared_ptr<VLLogoAndBackView> header() const { return header_; }
  std::shared_ptr<VLCustomTextField> userName() const { return userName_; }
  std::shared_ptr<VLCustomTextField> identifyingCode() const { return identifyingCode_; }
  std::shared_ptr<VLCustomButton> getIdentifyingCodeButton() const { return getIdentifyingCodeButton_; }

  void getIdentifyCode();
  void nextStep();
  void back();

  void textFieldDidEndEditing(UITextField& textField) override;
  void touchesBegan(const UITouchList& touches, UIEvent* event) override;
  QString className() const override { return QStringLiteral("VLForgetPasswordView"); }

private:
  friend class VLForgetPasswordViewTestAPI;
  std::shared_ptr<VLCustomButton> nextButton() const { return nextButton_; }
  void build();
  void endFieldEditing();

  std::weak_ptr<VLForgetPasswordDelegte> delegate_;
  std::shared_ptr<VLLogoAndBackView> header_;
  std::shared_ptr<VLCustomTextField> userName_;
  std::shared_ptr<VLCustomTextField> identifyingCode_;
  std::shared_ptr<VLCustomButton> getIdentifyingCodeButton_;
  std::shared_ptr<VLCustomButton> nextButton_;
};
