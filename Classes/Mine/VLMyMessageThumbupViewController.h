/*
 * Declares the praise list as a grouped table controller whose data source is a single array. The
 * paging member does the loading, and its callback parses a reply and moves the rows into the
 * array that the table methods count and index.
 */
#pragma once
// "点赞", page 1 of the messages screen: praise of the logged-in user's comments, one section each, paged from
// "<long base>/user/message/praise/<user id>/<page>". Rows do nothing when tapped.

#include "VLMyMessagePaging.h"
#include "VLMyMessagePraiseAllData.h"

#include "UIKit/UITableViewController.h"

class VLMyMessageThumbupViewController : public UITableViewController {
public:
  explicit VLMyMessageThumbupViewController(UITableViewStyle style = UITableViewStyle::Grouped);

  const QList<std::shared_ptr<VLMyMessagePraiseModel>>& praiseArray() const { return praiseArray_; }
  qint64 pageNumber() const { return paging_.pageNumber(); }

  void myMessageThumbupInit() { paging_.loadFirstPage(); }
  void loadMoreData() { paging_.loadMore(); }

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("VLMyMessageThumbupViewController"); }

  // UITableViewDataSource:
  qint64 numberOfSectionsInTableView(UITableView& tableView) override { return praiseArray_.size(); }
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override { return 1; }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override {
    // With the 10-point footers, two neighbouring rows stand 10 + 10 = 20 points apart; the first
    // row has 27 points above it.
    return section == 0 ? 27 : 10;
  }
  std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, qint64 section) override { return 10; }

private:
  // Element n is shown in section n, so the section count follows the size of this list.
  QList<std::shared_ptr<VLMyMessagePraiseModel>> praiseArray_;
  VLMyMessagePraiseAllData myMessagePraiseAllData_;
  // Its callback writes to the two members above, so it is declared last: it is built after them
  // and destroyed before them.
  VLMyMessagePaging paging_;
};
