/*
 * Holds the back header, two password fields and a confirm button that make up one page of the
 * login pager. The login controller creates it through initWithFrame, sets itself as delegate and
 * gets the two texts in its own setPasswordSuccess, where they are checked before anything is
 * sent.
 */
#pragma once
// Page 4 of the login screen: the new password and its confirmation. A passive form: it closes the keyboard and
// hands both texts, as typed, to its delegate.

#include "UIKit/UITextFieldDelegate.h"
#include "UIKit/UIView.h"

#include <memory>

class UIViewController;
class VLCustomButton;
class VLCustomTextField;
class VLLogoAndBackView;
class VLSetNewPasswordDelegte;

class VLSetNewPasswordView : public UIView, public UITextFieldDelegate {
public:
  // The controller's popToSuperNavigation switches on this value to go back to the
  // forgotten-password page, so it must differ from the back tags of the other forms in that
  // switch.
  static constexpr qint64 kBackTag = 5;

  static std::shared_ptr<VLSetNewPasswordView> initWithFrame(const CGRect& frame, UIViewController* andViewController);
  explicit VLSetNewPasswordView(const CGRect& frame);

  void setDelegate(std::weak_ptr<VLSetNewPasswordDelegte> delegate) { delegate_ = std::move(delegate); }

  std::shared_ptr<VLLogoAndBackView> header() const { return header_; }
  std::shared_ptr<VLCustomTextField> newPassword() const { return newPassword_; }
  std::shared_ptr<VLCustomTextField> confirmPassword() const { return confirmPassword_; }

  void setPasswordSuccess();
  void back();

  void textFieldDidEndEditing(UITextField& textField) override;
  void touchesBegan(const UITouchList& touches, UIEvent* event) override;
  QString className() const override { return QStringLiteral("VLSetNewPasswordView"); }

private:
  friend class VLSetNewPasswordViewTestAPI;
  std::shared_ptr<VLCustomButton> confirmButton() const { return confirmButton_; }
  void build();
  void endFieldEditing();

  // Weak because the controller owns this view through a shared_ptr: a strong pointer back would
  // keep both alive.
  std::weak_ptr<VLSetNewPasswordDelegte> delegate_;
  std::shared_ptr<VLLogoAndBackView> header_;
  std::shared_ptr<VLCustomTextField> newPassword_;
  std::shared_ptr<VLCustomTextField> confirmPassword_;
  std::shared_ptr<VLCustomButton> confirmButton_;
};
