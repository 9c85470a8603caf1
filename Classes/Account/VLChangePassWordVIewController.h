#pragma once
// The screen "修改密码" of a user who logged in by phone: the old password, the new one and its confirmation.
// The old password is checked against the one kept in the keychain for "login.plist" before anything is sent;
// after the server accepted the change the keychain holds the new password (the file keeps only "name"), and
// the screen closes a second later. Without a phone login no old password matches and nothing is sent. A refused
// change says so; nothing else changes.

#include "Foundation/Subscription.h"
#include "Other/VLRequestSender.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <memory>

class UIButton;
class UITableView;
class UITextField;

class VLChangePassWordVIewController : public UIViewController,
                                       public UITableViewDataSource,
                                       public UITableViewDelegate {
public:
  static constexpr double kPopDelay = 1.0;

  std::shared_ptr<UITextField> oldPassword() const { return oldPassword_; }
  std::shared_ptr<UITextField> newPassword1() const { return newPassword1_; }
  std::shared_ptr<UITextField> newPassword2() const { return newPassword2_; }
  std::shared_ptr<UIButton> backButton() const { return backButton_; }

  void saveAndPop();
  void popAccountSafe();

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  QString className() const override { return QStringLiteral("VLChangePassWordVIewController"); }

  // UITableViewDataSource, UITableViewDelegate:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
  void buildFields();
  void sendChange(const QString& oldPassword, const QString& newPassword, const QString& name);
  static void adoptToken(const QString& token);

  std::shared_ptr<UITableView> accountSafeTableView_;
  std::shared_ptr<UITextField> oldPassword_;
  std::shared_ptr<UITextField> newPassword1_;
  std::shared_ptr<UITextField> newPassword2_;
  std::shared_ptr<UIButton> backButton_;
  Subscription popAccountSafe_;
  VLRequestSender requests_{this};
};
