#pragma once
// "选择联系人": the address book with multiple selection for a discussion. The members passed in seletedUsers show
// selected and stay so; "确定" answers clickDoneCompletion with the selected friends in the table's order of
// selection (the members included), after refreshing each one's record in the messaging kit, or alerts
// "请选择联系人!" when nothing is selected. The caller dismisses the picker; leaving by back answers nothing.

#include "ZelAddressBookViewController.h"

#include <functional>

class ZelSelectPersonViewController : public ZelAddressBookViewController {
public:
  using DoneCompletion =
      std::function<void(ZelSelectPersonViewController& picker, const QList<MessagingUserInfo>& users)>;

  void setClickDoneCompletion(DoneCompletion completion) { clickDoneCompletion_ = std::move(completion); }
  void clickedDone();

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("ZelSelectPersonViewController"); }

  // UITableViewDataSource:
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void didDeselectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
  bool isPresentMember(const NSIndexPath& indexPath) const;

  DoneCompletion clickDoneCompletion_;
};
