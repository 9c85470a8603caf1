#pragma once
// "帐号设置": the community user's portrait, nickname and gender. In normal mode saving updates the profile
// through the kit and posts "update user profile success!"; a pushed screen then completes and pops, a presented
// one dismisses and then completes. In register-error mode (the service refused the name of an account logging
// in) saving gives the refused account the new name and gender and logs it in again through the login glue,
// without an update or the notification. The nickname is 2 to 20 characters of letters, digits, "_" and CJK
// ideographs: typing refuses what breaks it with a notice for 0.8 s, saving refuses with an alert. A new portrait
// comes from the photo library, edited, upright, and is uploaded at once; a failed upload shows the error toast and
// puts the previous portrait back.

#include "Community/Feeds/TaviLoginDelegate.h"
#include "Community/Feeds/TaviViewController.h"
#include "Foundation/Subscription.h"
#include "Kits/CommunityUser.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImagePickerControllerDelegate.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIPickerView.h"
#include "UIKit/UITextField.h"
#include "UIKit/UITextFieldDelegate.h"

class TaviImageView;
class UIImage;

class TaviProfileSettingController : public TaviViewController,
                                     public UIPickerViewDataSource,
                                     public UIPickerViewDelegate,
                                     public UIImagePickerControllerDelegate,
                                     public UITextFieldDelegate {
public:
  static inline const QString kUpdateUserProfileSuccessNotification = QStringLiteral("update user profile success!");
  static constexpr int kMaxNameLength = 20;
  static constexpr int kMinNameLength = 2;
  static constexpr double kNoticeSeconds = 0.8;

  static std::shared_ptr<TaviProfileSettingController> initWithUid(const QString& uid);

  QString uid() const { return uid_; }
  CommunityUserRef user() const { return user_; }
  void setCompletion(TaviLoginCompletion completion) { completion_ = std::move(completion); }
  void setRegisterError(const NSError& error) { registerError_ = error; }
  bool isRegisterErrorMode() const { return !registerError_.isNull(); }

  void onClickSave();
  void onClickClose();
  void onClickChangeGender();
  void onClickChangeUserImage();
  // The picture drawn upright; an upright one is returned as it is.
  static std::shared_ptr<UIImage> fixOrientation(const std::shared_ptr<UIImage>& image);

  std::shared_ptr<UITextField> nameField() const { return nameField_; }
  std::shared_ptr<UIButton> genderButton() const { return genderButton_; }
  std::shared_ptr<UIPickerView> genderPicker() const { return genderPicker_; }
  std::shared_ptr<TaviImageView> userPortrait() const { return userPortrait_; }
  std::shared_ptr<UILabel> noticeLabel() const { return noticeLabel_; }

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  // The gender picker keeps to the bottom of the view.
  void viewDidLayoutSubviews() override;
  QString className() const override { return QStringLiteral("TaviProfileSettingController"); }
  // UIPickerViewDataSource:
  qint64 numberOfComponentsInPickerView(UIPickerView& pickerView) override { return 1; }
  qint64 numberOfRowsInComponent(UIPickerView& pickerView, qint64 component) override { return 2; }
  // UIPickerViewDelegate:
  QString titleForRow(UIPickerView& pickerView, qint64 row, qint64 forComponent) override;
  void didSelectRow(UIPickerView& pickerView, qint64 row, qint64 inComponent) override;
  // UIImagePickerControllerDelegate:
  void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                          const UIImagePickerMediaInfo& info) override;
  // UITextFieldDelegate:
  bool shouldChangeCharactersInRange(UITextField& textField, const NSRange& range, const QString& string) override;

private:
  void buildRows();
  void setGender(int gender);
  void setUserProfile();
  void setUserProfile(const CommunityUserRef& user);
  void fillFromRefusedAccount();
  void creatNoticeLabelWithView(const QString& text);
  void hiddenNoticeView();
  void showAlert(const QString& message);
  // The alert text a name gets at saving; empty for a good name.
  static QString nameRefusal(const QString& name);
  void saveRefusedAccount(const QString& name, int gender);
  void saveProfile(const QString& name, int gender);
  void uploadPortrait(const std::shared_ptr<UIImage>& picture);

  QString uid_;
  CommunityUserRef user_;
  TaviLoginCompletion completion_;
  NSError registerError_;
  std::shared_ptr<TaviImageView> userPortrait_;
  std::shared_ptr<UILabel> nameLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UILabel> genderLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UITextField> nameField_ = std::make_shared<UITextField>();
  std::shared_ptr<UIImageView> portraitImageView_ = std::make_shared<UIImageView>();
  std::shared_ptr<UIButton> genderButton_ = UIButton::buttonWithType(UIButtonType::Custom);
  std::shared_ptr<UIPickerView> genderPicker_ = std::make_shared<UIPickerView>();
  QList<std::shared_ptr<UIView>> lines_;
  std::shared_ptr<UILabel> noticeLabel_;
  Subscription noticeTimer_;
};
