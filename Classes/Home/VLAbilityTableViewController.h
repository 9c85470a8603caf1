#pragma once
// Page 2 ("能力") of the "精选" tab's channel pager (item number 3): the ability group's articles matching the
// user's subscriptions, one section per second-level category, one card row per article.

#include "VLChannelTableViewController.h"

class VLAbilityTableViewController : public VLChannelTableViewController {
public:
  VLAbilityTableViewController() = default;

  // UITableViewDataSource, UITableViewDelegate:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override;
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UIViewController:
  QString className() const override { return QStringLiteral("VLAbilityTableViewController"); }

private:
  std::shared_ptr<VLColumnModel> articleAt(const NSIndexPath& indexPath) const;
};
