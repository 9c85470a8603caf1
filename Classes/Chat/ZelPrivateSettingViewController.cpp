/*
 * Keeps the loading of the discussion settings but takes row count and cells from the conversation
 * base class, passing over the discussion versions.
 */
#include "ZelPrivateSettingViewController.h"

#include "UIKit/UITableView.h"

void ZelPrivateSettingViewController::viewDidLoad() {
  ZelDiscussGroupSettingViewController::viewDidLoad();
  // Set after the parent's load, so that this empty footer is the one that stays.
  tableView()->setTableFooterView(std::make_shared<UIView>());
}

// Count and cells must come from the same class, or a row index could mean different rows in each.
qint64 ZelPrivateSettingViewController::numberOfRowsInSection(UITableView& tableView, qint64 section) {
  return ZelConversationSettingBaseViewController::numberOfRowsInSection(tableView, section);
}

std::shared_ptr<UITableViewCell> ZelPrivateSettingViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                       const NSIndexPath& indexPath) {
  return ZelConversationSettingBaseViewController::cellForRowAtIndexPath(tableView, indexPath);
}
