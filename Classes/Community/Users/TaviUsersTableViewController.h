#pragma once
// The community's plain list of users, from a list request (the kit's stored users, then the server's first page)
// or from a fixed list (no request, no pull-to-refresh). A row tap opens that user's centre after the login gate;
// a follow runs after the gate whatever its outcome, and the kit's refusal shows its toast. Made with a
// completion (to be presented), the list shows "完成", which dismisses the presentation holding it and then
// completes; made without one (to be pushed), it shows no "完成".

#include "TaviUsersTableView.h"

#include "Community/Feeds/TaviLoginDelegate.h"
#include "Community/Feeds/TaviViewController.h"

class TaviUsersTableViewController : public TaviViewController, public TaviClickActionDelegate {
public:
  static std::shared_ptr<TaviUsersTableViewController> initWithCompletion(TaviLoginCompletion completion);

  void onClickNext();
  void refreshAllData();
  void refreshDataFromServer();
  // Removes the first listed user of the same uid and reloads.
  void removeUserFromUsers(const CommunityUserRef& user);

  std::shared_ptr<TaviUsersTableView> tableView() const { return tableView_; }
  void setFetchRequest(std::shared_ptr<CommunityListRequest> request) { fetchRequest_ = std::move(request); }
  std::shared_ptr<CommunityListRequest> fetchRequest() const { return fetchRequest_; }
  void setUserList(const QList<CommunityUserRef>& users) { userList_ = users; }
  const QList<CommunityUserRef>& userList() const { return userList_; }
  bool showsFinishButton() const { return static_cast<bool>(completion_); }

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("TaviUsersTableViewController"); }
  // TaviClickActionDelegate:
  bool answers(TaviClickAction action) const override;
  void customObjClickOnUser(UIView& customObj, const CommunityUserRef& user) override;
  void customObjClickOnFollowUser(UIView& customObj, const CommunityUserRef& user) override;

private:
  void showFixedList();

  std::shared_ptr<TaviUsersTableView> tableView_;
  TaviLoginCompletion completion_;
  std::shared_ptr<CommunityListRequest> fetchRequest_;
  QList<CommunityUserRef> userList_;
};
