#pragma once
// A conversation's settings table: the member grid above it (in `headerView`, 10 below its top) and the three
// default rows, the pin switch, the new-message switch and the clear-history row, each 44 high under a 20-point
// section header. The switches show the stored flags at once, also on rows already on screen. While
// `headerHidden` is set the header is taken away on each appearance and turn of the device; `addUsers` puts it
// back. The grid covers only the part of the header the screen can show and follows the table's scrolling, so
// that it makes the items of the members on screen alone, however many a discussion has. The row actions and the
// grid's events do nothing here: ZelSettingBaseViewController and its subclasses give them their meaning.

#include "ZelConversationSettingClearMessageCell.h"
#include "ZelConversationSettingTableViewCell.h"
#include "ZelConversationSettingTableViewHeader.h"

#include "Foundation/Subscription.h"
#include "UIKit/UITableViewController.h"

#include <vector>

struct Notification;

class ZelConversationSettingBaseViewController : public UITableViewController,
                                                 public ZelConversationSettingTableViewHeaderDelegate {
public:
  static constexpr double kRowHeight = 44;
  static constexpr double kSectionHeaderHeight = 20;
  static constexpr double kGridTop = 10;

  ZelConversationSettingBaseViewController();

  // Installs the grid with these members; the screen keeps the list as `users`.
  void addUsers(const QList<MessagingUserInfo>& users);
  void disableDeleteMemberEvent(bool disable);
  void disableInviteMemberEvent(bool disable);

  const std::shared_ptr<ZelConversationSettingTableViewHeader>& header() const { return header_; }
  const std::shared_ptr<UIView>& headerView() const { return headerView_; }
  QList<MessagingUserInfo>& users() { return users_; }
  bool headerHidden() const { return headerHidden_; }
  void setHeaderHidden(bool hidden) { headerHidden_ = hidden; }
  bool switchIsTop() const { return switchIsTop_; }
  void setSwitch_isTop(bool on);
  bool switchNewMessageNotify() const { return switchNewMessageNotify_; }
  void setSwitch_newMessageNotify(bool on);
  // The pin row, the new-message row and the clear-history row.
  virtual std::vector<std::shared_ptr<UITableViewCell>> defaultCells();

  virtual void onClickIsTopSwitch(UISwitch& sender) {}
  virtual void onClickNewMessageNotificationSwitch(UISwitch& sender) {}
  virtual void onClickClearMessageHistory() {}

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override;
  // UIScrollViewDelegate:
  void scrollViewDidScroll(UIScrollView& scrollView) override;

protected:
  // The rows the table shows now, made on first use.
  const std::vector<std::shared_ptr<UITableViewCell>>& rows();
  // Drops the rows so that the next reload makes them again (the row count changed).
  void forgetRows() { rows_.clear(); }
  void sizeHeader();

private:
  void orientChange(const Notification& notification);
  // The grid's frame over the part of its items the table shows now, its offset on them.
  void placeGrid();
  std::shared_ptr<ZelConversationSettingTableViewCell> switchRow(const QString& key, const QString& fallback, bool on,
                                                                 void (ZelConversationSettingBaseViewController::*action)(UISwitch&));

  std::shared_ptr<ZelConversationSettingTableViewHeader> header_;
  std::shared_ptr<UIView> headerView_;
  // The height of all the grid's items.
  double gridHeight_ = 0;
  QList<MessagingUserInfo> users_;
  bool headerHidden_ = false;
  bool switchIsTop_ = false;
  bool switchNewMessageNotify_ = false;
  std::shared_ptr<ZelConversationSettingTableViewCell> cellIsTop_;
  std::shared_ptr<ZelConversationSettingTableViewCell> cellNewMessageNotify_;
  std::vector<std::shared_ptr<UITableViewCell>> rows_;
  Subscription orientationObserver_;
};
