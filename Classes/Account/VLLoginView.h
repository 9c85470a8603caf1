#pragma once
// The login form, page 2 of the login screen: phone and password fields, the login button, the links to
// registration and the password reset, the WeChat, QQ and Sina Weibo buttons and the privacy link. The phone
// field starts with the phone number of the last login. Every action goes to the delegate; without one nothing
// happens.

#include "UIKit/UITextFieldDelegate.h"
#include "UIKit/UIView.h"

#include <memory>

class UIButton;
class UIViewController;
class VLCustomButton;
class VLCustomTextField;
class VLLoginDelegte;
class VLLogoAndBackView;

class VLLoginView : public UIView, public UITextFieldDelegate {
public:
  static constexpr qint64 kBackTag = 3;

  // The controller is the caller's; the form does not use it.
  static std::shared_ptr<VLLoginView> initWithFrame(const CGRect& frame, UIViewController* andViewController);
  explicit VLLoginView(const CGRect& frame);

  void setDelegate(std::weak_ptr<VLLoginDelegte> delegate) { delegate_ = std::move(delegate); }

  std::shared_ptr<VLCustomTextField> userName() const { return userName_; }
  std::shared_ptr<VLCustomTextField> password() const { return password_; }
  std::shared_ptr<VLCustomButton> noCounterButton() const { return noCounterButton_; }
  std::shared_ptr<VLCustomButton> forgetPasswordButton() const { return forgetPasswordButton_; }
  std::shared_ptr<UIButton> qqButton() const { return qqButton_; }
  std::shared_ptr<UIButton> wechatButton() const { return wechatButton_; }
  std::shared_ptr<UIButton> weiboButton() const { return weiboButton_; }
  std::shared_ptr<UIButton> privacyPolicyButton() const { return privacyPolicyButton_; }
  std::shared_ptr<VLLogoAndBackView> header() const { return header_; }

  // The login button's action.
  void loginJugde();

  // UITextFieldDelegate:
  void textFieldDidBeginEditing(UITextField& textField) override;
  void textFieldDidEndEditing(UITextField& textField) override;
  bool textFieldShouldReturn(UITextField& textField) override;

  // UIResponder: a touch outside the fields closes the keyboard.
  void touchesBegan(const UITouchList& touches, UIEvent* event) override;
  QString className() const override { return QStringLiteral("VLLoginView"); }

private:
  friend class VLLoginViewTestAPI;
  std::shared_ptr<VLCustomButton> loginButton() const { return loginButton_; }

  void build();
  void buildFields();
  void buildButtons();
  void buildPlatformButtons();
  void endFieldEditing();
  // Runs `send` with the delegate when there is one, after closing the keyboard when asked.
  template <typename Send>
  void toDelegate(bool closeKeyboard, Send send);

  std::weak_ptr<VLLoginDelegte> delegate_;
  std::shared_ptr<VLLogoAndBackView> header_;
  std::shared_ptr<VLCustomTextField> userName_;
  std::shared_ptr<VLCustomTextField> password_;
  std::shared_ptr<VLCustomButton> loginButton_;
  std::shared_ptr<VLCustomButton> noCounterButton_;
  std::shared_ptr<VLCustomButton> forgetPasswordButton_;
  std::shared_ptr<UIButton> qqButton_;
  std::shared_ptr<UIButton> wechatButton_;
  std::shared_ptr<UIButton> weiboButton_;
  std::shared_ptr<UIButton> privacyPolicyButton_;
};
