/*
 * Lists the users that the session user follows and hands the chosen one to the post being edited.
 * Loading sets the request, then fills the base list's record array, from which the rows are drawn
 * and the tapped user is looked up. The choice reaches the edit model as a follower and as text,
 * after which the picker leaves the navigation stack.
 */
#include "TaviFriendTableViewController.h"

#include "TaviEditViewModel.h"
#include "TaviFriendTableViewCell.h"

#include "Community/Feeds/TaviAddition.h"
#include "Community/Feeds/TaviCommunityText.h"

#include "Kits/CommunitySession.h"
#include "UIKit/UINavigationController.h"

TaviFriendTableViewController::TaviFriendTableViewController(std::weak_ptr<TaviEditViewModel> editViewModel)
    : editViewModel_(std::move(editViewModel)) {}

void TaviFriendTableViewController::viewDidLoad() {
  // The request is set before anything loads, since it tells the list what to fetch; the cell
  // class is likewise registered before `loadAllData`, as arriving data makes the table ask for
  // rows.
  setFetchRequest(
      CommunityListRequest::following(CommunitySession::sharedSession().uid(), kFollowerCount));
  TaviTableViewController::viewDidLoad();
  setTitleViewWithTitle(*this, taviCommunityText(QStringLiteral("FriendTitle"), QStringLiteral("我的好友")));
  auto table = tableView();
  table->registerClass([](const QString& identifier) { return std::make_shared<TaviFriendTableViewCell>(identifier); },
                       TaviFriendTableViewCell::kReuseIdentifier);
  table->loadAllData({}, {});
}

std::shared_ptr<UITableViewCell> TaviFriendTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<TaviFriendTableViewCell>(
      tableView.dequeueReusableCellWithIdentifier(TaviFriendTableViewCell::kReuseIdentifier, indexPath));
  if (!cell) cell = std::make_shared<TaviFriendTableViewCell>();
  // A row past the end of the data, or a record of another type, gives a cell with a null user
  // rather than an invalid access.
  const CommunityRecord* record = indexPath.row() < dataArray().size() ? &dataArray().at(indexPath.row()) : nullptr;
  const CommunityUserRef* user = record ? std::get_if<CommunityUserRef>(record) : nullptr;
  cell->setUser(user ? *user : nullptr);
  return cell;
}

std::optional<CGFloat> TaviFriendTableViewController::heightForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  return TaviFriendTableViewCell::kRowHeight;
}

void TaviFriendTableViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  const QList<CommunityUserRef> users = communityRecordsOf<CommunityUserRef>(dataArray());
  if (indexPath.row() < users.size()) chooseUser(users.at(indexPath.row()));
}

void TaviFriendTableViewController::chooseUser(const CommunityUserRef& user) {
  auto model = editViewModel_.lock();
  if (model && user) {
    model->followers().append(user);
    // The trailing space ends the mention: for a user Ann the @ button inserts "@Ann ", while
    // after a typed "@" only "Ann " is added.
    const QString prefix = isShowFromAtButton_ ? QStringLiteral("@") : QString();
    model->editContentAppendKvoString(QStringLiteral("%1%2 ").arg(prefix, user->name));
  }
  if (auto navigation = navigationController()) (void)navigation->popViewControllerAnimated(true);
}
