#pragma once
// The friend picker of the post editor: the users the session user follows (1000 at most, through the base
// list's stored-then-server cycle). Choosing one adds the user to the edit model's followers (a user chosen twice
// is added twice), inserts "@name " when the picker came from the @ button or "name " after the "@" the editor
// typed, and pops the picker. It holds the model weakly: with the model gone a choice only pops.

#include "Community/Feeds/TaviTableViewController.h"

class TaviEditViewModel;

class TaviFriendTableViewController : public TaviTableViewController {
public:
  static constexpr qint64 kFollowerCount = 1000;

  explicit TaviFriendTableViewController(std::weak_ptr<TaviEditViewModel> editViewModel);

  bool isShowFromAtButton() const { return isShowFromAtButton_; }
  void setIsShowFromAtButton(bool fromButton) { isShowFromAtButton_ = fromButton; }
  void chooseUser(const CommunityUserRef& user);

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("TaviFriendTableViewController"); }

  // UITableViewDataSource / UITableViewDelegate:
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override;
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

private:
  std::weak_ptr<TaviEditViewModel> editViewModel_;
  bool isShowFromAtButton_ = false;
};
