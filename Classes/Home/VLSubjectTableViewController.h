#pragma once
// Pages 1 ("学科", item number 2) and 3 ("规划", item number 4) of the "精选" tab's channel pager: one card per
// subscribed third-level category of the group, pinned categories first. Loading, paging, the cache and the
// empty state are the channel base's. Pinning moves a card to the top, unpinning back to where the server
// order puts it among the unpinned ones; both change the session record's lists and, for a logged-in user, are
// sent to the server. A pin or unpin the server refuses or that fails puts the flag and the order back.

#include "VLChannelTableViewController.h"
#include "VLSubjectViewCellDelegate.h"

#include "Other/VLRequestSender.h"

class UIAlertView;
class VLThreeSortModel;

class VLSubjectTableViewController : public VLChannelTableViewController, public VLSubjectViewCellDelegate {
public:
  VLSubjectTableViewController() = default;

  // The sections in the server's order of the last load.
  const VLColumnGroupList& copyColumnTypeArray() const { return copyColumnTypeArray_; }
  qint64 thirdTypeTopCount() const { return thirdTypeTopCount_; }
  std::shared_ptr<UIAlertView> alterview() const { return alterview_; }

  // UITableViewDataSource, UITableViewDelegate:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override;

  // VLSubjectViewCellDelegate:
  void touchToTopButton(const NSIndexPath& indexPath) override;
  void touchCancelToTopButton(const NSIndexPath& indexPath) override;
  void viewTapActionWithColumnModel(const std::shared_ptr<VLColumnModel>& model) override;
  void touchTypeThree(UIButtonWithIndexPath& button) override;

  // UIViewController:
  void viewDidLoad() override;
  // Reloads, so that a read count raised by an opened article shows.
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  QString className() const override { return QStringLiteral("VLSubjectTableViewController"); }

protected:
  void listDidChange() override;
  CGFloat noSubscriptionRise() const override { return 170; }

private:
  // What a move changed, to put back when the server does not confirm it.
  struct PinUndo;

  bool reachableOrAlert();
  // Moves section `section` to index `target` in the page and in the session record's lists, sets the pin flag
  // and, logged in, tells the server.
  void topDealWithData(qint64 section, qint64 target, bool pin);
  // Sections before the server position `position` whose category is not pinned.
  qint64 frontThirdTypeWhetherToTop(qint64 position) const;
  void sendPin(const std::shared_ptr<VLThreeSortModel>& node, bool pin, std::shared_ptr<PinUndo> undo);
  void undoPin(const PinUndo& undo);

  VLColumnGroupList copyColumnTypeArray_;
  qint64 thirdTypeTopCount_ = 0;
  std::shared_ptr<UIAlertView> alterview_;
  VLRequestSender requests_{this};
};
