#pragma once
// "查找好友": the users the contacts server finds for the empty name, filtered as the user types (case-insensitive
// containment; each matching name shows the first user of that name). A row's add button posts the add-friend
// request (the logged-in user to the row's user, with the friend-request text) through the application's request
// manager and only logs the answer; a tap elsewhere in the row opens a private chat with that user.

#include "Kits/MessagingUserInfo.h"
#include "UIKit/UISearchBar.h"
#include "UIKit/UITableViewDataSource.h"
#include "UIKit/UITableViewDelegate.h"
#include "UIKit/UIViewController.h"

#include <QList>
#include <QStringList>

class UISearchBar;
class UITableView;

class ZelSearchFriendViewController : public UIViewController,
                                      public UITableViewDataSource,
                                      public UITableViewDelegate,
                                      public UISearchBarDelegate {
public:
  static constexpr double kRowHeight = 70;

  const QList<MessagingUserInfo>& searchArray() const { return searchArray_; }
  const QStringList& AllUserInfo_Name() const { return allUserInfoName_; }
  const QList<MessagingUserInfo>& AllUserInfoArray() const { return allUserInfoArray_; }
  const std::shared_ptr<UISearchBar>& searchBar() const { return searchBar_; }
  const std::shared_ptr<UITableView>& tableView() const { return tableView_; }

  void addFriend(const MessagingUserInfo& user);
  void filter(const QString& searchText);

  // UIViewController:
  void viewDidLoad() override;
  QString className() const override { return QStringLiteral("ZelSearchFriendViewController"); }

  // UITableViewDataSource:
  qint64 numberOfRowsInSection(UITableView& tableView, qint64 section) override { return allUserInfoArray_.size(); }
  std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UITableViewDelegate:
  std::optional<CGFloat> heightForRowAtIndexPath(UITableView&, const NSIndexPath&) override { return kRowHeight; }
  void didSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

  // UISearchBarDelegate:
  void textDidChange(UISearchBar& searchBar, const QString& searchText) override;
  void searchBarCancelButtonClicked(UISearchBar& searchBar) override;

private:
  void layOut();
  void loadUsers();
  void setUsers(const QList<MessagingUserInfo>& users);
  void back();

  QList<MessagingUserInfo> searchArray_;
  QStringList allUserInfoName_;
  QList<MessagingUserInfo> allUserInfoArray_;
  std::shared_ptr<UISearchBar> searchBar_;
  std::shared_ptr<UITableView> tableView_;
};
