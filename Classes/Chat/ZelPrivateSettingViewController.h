#pragma once
// The settings of a private chat: the partner in the grid with the add item (no removing), the pin, notification
// and clear-history rows, no quit button, and no row that does anything when selected. Picking at least one friend
// besides the partner turns the chat into a new discussion of the partner, that friend and the user, opened on
// the first screen of the navigation stack.

#include "ZelDiscussGroupSettingViewController.h"

class ZelPrivateSettingViewController : public ZelDiscussGroupSettingViewController {
public:
  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("ZelPrivateSettingViewController"); }
  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  // UITableViewDelegate:
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override {}
};
