#pragma once
// The registration form, page 1 of the login screen, in two steps: phone and SMS code, then password, school and
// an optional invitation code. The step is which fields are on screen. The form checks step one's texts in a
// fixed order (one toast, the first that applies) and hands everything else to its delegate; without a delegate
// nothing happens. The main button keeps its place between the steps.

#include "UIKit/UITextFieldDelegate.h"
#include "UIKit/UIView.h"

#include <memory>

class UIViewController;
class VLCustomButton;
class VLCustomTextField;
class VLLogoAndBackView;
class VLRegisterDelegte;

class VLRegisterView : public UIView, public UITextFieldDelegate {
public:
  static constexpr qint64 kBackTag = 1;
  static constexpr qint64 kLoginLinkTag = 25;

  static std::shared_ptr<VLRegisterView> initWithFrame(const CGRect& frame, UIViewController* andViewController);
  explicit VLRegisterView(const CGRect& frame);

  void setDelegate(std::weak_ptr<VLRegisterDelegte> delegate) { delegate_ = std::move(delegate); }

  std::shared_ptr<VLLogoAndBackView> header() const { return header_; }
  std::shared_ptr<VLCustomTextField> userName() const { return userName_; }
  std::shared_ptr<VLCustomTextField> identifyingCode() const { return identifyingCode_; }
  std::shared_ptr<VLCustomButton> getIdentifyingCodeButton() const { return getIdentifyingCodeButton_; }
  std::shared_ptr<VLCustomTextField> password() const { return password_; }
  std::shared_ptr<VLCustomTextField> schoolName() const { return schoolName_; }
  std::shared_ptr<VLCustomTextField> invationCode() const { return invationCode_; }
  std::shared_ptr<VLCustomButton> registerButton() const { return registerButton_; }
  bool atStepTwo() const;
  void showSchool(const QString& school);
  bool isEditingSchool() const;

  void nextStepDone();
  void popToNextStep();

  // The main button at each step, the code button and the back button.
  void nextStep();
  void registerJudge();
  void getIdentifyCode();
  void back();

  // UITextFieldDelegate:
  void textFieldDidBeginEditing(UITextField& textField) override;
  void textFieldDidEndEditing(UITextField& textField) override;
  bool textFieldShouldReturn(UITextField& textField) override;

  void touchesBegan(const UITouchList& touches, UIEvent* event) override;
  QString className() const override { return QStringLiteral("VLRegisterView"); }

private:
  friend class VLRegisterViewTestAPI;
  std::shared_ptr<VLCustomButton> loginLink() const { return loginLink_; }
  void build();
  void buildStepOne();
  void buildStepTwo();
  void buildButtons();
  void endEditing(std::initializer_list<VLCustomTextField*> fields);

  std::weak_ptr<VLRegisterDelegte> delegate_;
  std::shared_ptr<VLLogoAndBackView> header_;
  std::shared_ptr<VLCustomTextField> userName_;
  std::shared_ptr<VLCustomTextField> identifyingCode_;
  std::shared_ptr<VLCustomButton> getIdentifyingCodeButton_;
  std::shared_ptr<VLCustomTextField> password_;
  std::shared_ptr<VLCustomTextField> schoolName_;
  std::shared_ptr<VLCustomTextField> invationCode_;
  std::shared_ptr<VLCustomButton> registerButton_;
  std::shared_ptr<VLCustomButton> loginLink_;
};
