#pragma once
// "设置", the community's settings: "用户设置" opens the signed-in community user's profile settings, "推送设置"
// the push status page, and the logout button signs the user out of the community at once (no confirmation),
// posts "kUserLogoutSucceedNotification" and leaves: to the stack's root, or, when the screen is alone on its
// stack, by dismissing its navigation controller. The application's own login stays as it is.
//
// The discover menu pushes it.

#include "Community/Feeds/TaviViewController.h"
#include "UIKit/UIButton.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"

class TaviSettingViewController : public TaviViewController,
                                  public UITableViewDataSource,
                                  public UITableViewDelegate {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("SettingCell");
  static inline const QString kLogoutSucceedNotification = QStringLiteral("kUserLogoutSucceedNotification");

  std::shared_ptr<UITableView> settingTableView() const { return settingTableView_; }
  std::shared_ptr<UIButton> logoutButton() const { return logoutButton_; }

  void userLogoutAction();
  // Pops the screen, or dismisses its navigation controller when it is alone there.
  void onClickClose();

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("TaviSettingViewController"); }

  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  void willDisplayCell(UITableView& tableView, UITableViewCell& cell, const NSIndexPath& forRowAtIndexPath) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
  void buildTable();
  void buildLogoutButton();

  std::shared_ptr<UITableView> settingTableView_;
  std::shared_ptr<UIButton> logoutButton_ = UIButton::buttonWithType(UIButtonType::Custom);
};
