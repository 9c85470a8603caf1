#pragma once
// The grouped category channels (subject, ability, planning: item numbers 2, 3, 4): a list of article groups
// under a banner header, loaded page by page through VLChannelFeed. The first `updateFocus` shows the cached
// first page at once (or the loading animation), then every `updateFocus` asks for page 1; a pull-up asks for
// the next page. A user without a subscription in the group gets the empty state and no request. Failed or
// empty ("isLast") answers keep what is shown. Subclasses give the rows: their cells and heights.

#include "VLChannelPage.h"
#include "VLColumnAllData.h"

#include "UIKit/UITableViewController.h"

#include <QJsonObject>
#include <memory>

class VLChannelTableViewController : public UITableViewController, public VLChannelPage {
public:
  VLChannelTableViewController();
  ~VLChannelTableViewController() override;

  const VLColumnGroupList& columnTypeArray() const { return columnTypeArray_; }

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // UITableViewDataSource, UITableViewDelegate:
  qint64 numberOfSectionsInTableView(UITableView& tableView) override { return columnTypeArray_.size(); }
  std::optional<CGFloat> heightForHeaderInSection(UITableView& tableView, qint64 section) override;
  std::optional<CGFloat> heightForFooterInSection(UITableView& tableView, qint64 section) override;

protected:
  // The group of a section; null out of range.
  std::shared_ptr<VLJudgeTwoSortIdModel> groupAt(qint64 section) const;
  // The analytics event, the article-to-open record, the read count + 1, the article screen.
  void openColumnArticle(const std::shared_ptr<VLColumnModel>& model);
  // How far above the screen's middle the empty state starts.
  virtual CGFloat noSubscriptionRise() const { return 200; }
  // Runs after a list (cached or fresh) is taken, before the table reloads.
  virtual void listDidChange() {}

  // VLChannelPage:
  UIViewController& channelScreen() override { return *this; }
  void takeReply(const QJsonObject& reply, VLColumnAllData& parser, bool first) override;
  void clearList() override;
  void showBanner() override;
  void pageDidChange(bool freshPage) override;

  VLColumnGroupList columnTypeArray_;
};
