#pragma once
// Page 0 of the login screen, shown after a registration: the avatar button, the nickname and the two sex
// buttons of the first profile. It has no way back. It remembers the chosen sex ("男" or "女", empty until one
// is chosen) and hands the nickname as typed with the sex to its delegate, which checks and uploads them.

#include "UIKit/UITextFieldDelegate.h"
#include "UIKit/UIView.h"

#include <memory>

class UIButton;
class UIImage;
class UIViewController;
class VLCustomButton;
class VLCustomTextField;
class VLPersonInfoSetDelegte;

class VLPersonInfoSetView : public UIView, public UITextFieldDelegate {
public:
  static constexpr qint64 kMaleTag = 11;
  static constexpr qint64 kFemaleTag = 12;

  static std::shared_ptr<VLPersonInfoSetView> initWithFrame(const CGRect& frame, UIViewController* andViewController);
  explicit VLPersonInfoSetView(const CGRect& frame);

  void setDelegate(std::weak_ptr<VLPersonInfoSetDelegte> delegate) { delegate_ = std::move(delegate); }

  std::shared_ptr<UIButton> logoImageButton() const { return logoImageButton_; }
  std::shared_ptr<VLCustomTextField> nickName() const { return nickName_; }
  std::shared_ptr<VLCustomButton> loginButton() const { return loginButton_; }
  std::shared_ptr<VLCustomButton> sexButton(qint64 tag) const { return tag == kMaleTag ? maleButton_ : femaleButton_; }
  QString userSex() const { return userSex_; }

  void showPortrait(const std::shared_ptr<UIImage>& image);
  void chooseSex(qint64 tag);
  void pushMainView();
  void choosePhoto();

  void textFieldDidBeginEditing(UITextField& textField) override;
  void textFieldDidEndEditing(UITextField& textField) override;
  void touchesBegan(const UITouchList& touches, UIEvent* event) override;
  QString className() const override { return QStringLiteral("VLPersonInfoSetView"); }

private:
  void build();
  void buildSexButtons();
  std::shared_ptr<VLCustomButton> makeSexButton(const CGRect& frame, qint64 tag, const QString& title,
                                                const QString& image);

  std::weak_ptr<VLPersonInfoSetDelegte> delegate_;
  std::shared_ptr<UIButton> logoImageButton_;
  std::shared_ptr<VLCustomTextField> nickName_;
  std::shared_ptr<VLCustomButton> loginButton_;
  std::shared_ptr<VLCustomButton> maleButton_;
  std::shared_ptr<VLCustomButton> femaleButton_;
  QString userSex_;
};
