#pragma once
// The screen "个人设置" of a logged-in user: avatar, nickname, sex, school and entrance year, each opening its
// editor, then the password change and the logout. "保存" sends the shown values to "/user/updateInfo" under an
// 8-second guard and mirrors avatar, nickname and sex into the community account; the change flags of the
// app-state record are cleared only by an accepted save. A refused or failed save ends the guard at once and
// says so. Leaving with unsaved changes (and a network) asks first. The logout removes both login files and
// their keychain entries, restores the local user's archives (a fresh local record stands in for a missing
// one), posts "LOCAL_RELOGIN" and the community logout, and tells the opener.

#include "Foundation/Subscription.h"
#include "Other/VLRequestSender.h"
#include "Other/VLRoutes.h"
#include "UIKit/UIAlertViewDelegate.h"
#include "UIKit/UIImagePickerControllerDelegate.h"
#include "UIKit/UIPickerView.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <QStringList>
#include <memory>

class UIAlertController;
class UIAlertView;
class UIImageView;
class UILabel;
class UITableView;
class VLCommonSingleValueModel;
class VLLoginSingle;

class VLPersonalDataViewController : public UIViewController,
                                     public UITableViewDataSource,
                                     public UITableViewDelegate,
                                     public UIImagePickerControllerDelegate,
                                     public UIAlertViewDelegate,
                                     public UIPickerViewDataSource,
                                     public UIPickerViewDelegate {
public:
  static constexpr double kSaveTimeout = VLRequestGuard::kSeconds;
  static constexpr double kPopDelay = 1.0;
  static constexpr int kFirstYear = 1900;
  static constexpr int kYearCount = 201;
  static constexpr qint64 kLogoutAlertTag = 20;
  static constexpr qint64 kLeaveAlertTag = 111;

  explicit VLPersonalDataViewController(VLPersonalDataHooks hooks = {});

  std::shared_ptr<UITableView> personDataTableView() const { return personDataTableView_; }
  std::shared_ptr<UILabel> nameLable() const { return nameLable_; }
  std::shared_ptr<UILabel> sexLable() const { return sexLable_; }
  std::shared_ptr<UILabel> yearLabel() const { return yearLabel_; }
  std::shared_ptr<UIImageView> headImageView() const { return headImageView_; }
  std::shared_ptr<UIAlertController> yearPicker() const { return yearPicker_; }
  qint64 selectRow() const { return selectRow_; }
  bool isPickPhoto() const { return isPickPhoto_; }

  void saveChanges();
  void popPersonal();
  void pickHeadPhoto();
  void customTime();
  void selectrow(qint64 row);
  void askLogout();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("VLPersonalDataViewController"); }

  // UITableViewDataSource, UITableViewDelegate:
  qint64 numberOfSectionsInTableView(UITableView& tableView) override;
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UIImagePickerControllerDelegate:
  void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController& picker,
                                                          const UIImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(UIImagePickerController& picker) override;

  // UIAlertViewDelegate:
  void didDismissWithButtonIndex(UIAlertView& alertView, qint64 buttonIndex) override;

  // UIPickerViewDataSource, UIPickerViewDelegate:
  qint64 numberOfComponentsInPickerView(UIPickerView& pickerView) override;
  qint64 numberOfRowsInComponent(UIPickerView& pickerView, qint64 component) override;
  QString titleForRow(UIPickerView& pickerView, qint64 row, qint64 forComponent) override;
  void didSelectRow(UIPickerView& pickerView, qint64 row, qint64 inComponent) override;
  double rowHeightForComponent(UIPickerView& pickerView, qint64 component) override { return 30; }

private:
  friend class VLPersonalDataViewControllerTestAPI;
  std::shared_ptr<UILabel> schoollable() const { return schoollable_; }
  std::shared_ptr<UIPickerView> yearPickerView() const { return yearPickerView_; }
  bool hasUnsavedChanges() const;
  QString avatarText() const;
  void sendSave();
  void saveAccepted();
  void saveFailed();
  void zuvoAccountUpdate();
  void logout();
  void clearChangeFlags();
  void pop();
  std::shared_ptr<UILabel> valueLabel(const UITableViewCell& cell, double height);
  void showAlert(const QString& title, const QString& message, const QString& cancel, const QStringList& others,
                 qint64 tag);

  VLPersonalDataHooks hooks_;
  std::shared_ptr<VLLoginSingle> loginSingle_;
  std::shared_ptr<VLCommonSingleValueModel> commonSingleValueModel_;
  std::shared_ptr<UITableView> personDataTableView_;
  std::shared_ptr<UIImageView> headImageView_;
  std::shared_ptr<UILabel> nameLable_;
  std::shared_ptr<UILabel> sexLable_;
  std::shared_ptr<UILabel> schoollable_;
  std::shared_ptr<UILabel> yearLabel_;
  QString userphoto_;
  bool isPickPhoto_ = false;
  QStringList pickerArray_;
  qint64 selectRow_ = 0;
  std::shared_ptr<UIAlertController> yearPicker_;
  std::shared_ptr<UIPickerView> yearPickerView_;
  std::shared_ptr<UIAlertView> alert_;
  qint64 alertTag_ = 0;
  VLRequestSender requests_{this};
  Subscription popPersonal_;
};
