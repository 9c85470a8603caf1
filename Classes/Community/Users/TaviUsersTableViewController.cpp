/*
 * Builds a table of users and answers the taps its rows report. viewDidLoad creates the table,
 * makes the controller its click delegate, shows the fixed list if there is one and then starts
 * the list request if there is one. The fixed list is read only there, so it must be set before
 * the view loads. The two refresh methods use the table without a check and so must come after
 * viewDidLoad. Taps and follows come back through the delegate methods and pass the login gate
 * before they act.
 */
#include "TaviUsersTableViewController.h"

#include "TaviUserCenterViewController.h"
#include "TaviUserTableViewCell.h"

#include "Community/Feeds/TaviAction.h"
#include "Community/Feeds/TaviAddition.h"
#include "Community/Feeds/TaviCommunityText.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLPalette.h"
#include "UIKit/UINavigationController.h"

namespace {

constexpr double kPullArea = 60;
constexpr double kLineHeight = 0.5;

}  // namespace

std::shared_ptr<TaviUsersTableViewController> TaviUsersTableViewController::initWithCompletion(
    TaviLoginCompletion completion) {
  auto list = std::make_shared<TaviUsersTableViewController>();
  list->completion_ = std::move(completion);
  return list;
}

void TaviUsersTableViewController::onClickNext() {
  // The completion is copied into the closure, so it can still run if the controller is gone once
  // the dismissal ends.
  dismissViewControllerAnimated(true, [completion = completion_] {
    if (completion) completion(std::any(), NSError());
  });
}

void TaviUsersTableViewController::viewDidLoad() {
  TaviViewController::viewDidLoad();
  // Only a list made with a completion is presented, so only there has "完成" a presentation to end. Inside its
  // navigation controller the title takes the colour of the bar it is on.
  if (showsFinishButton()) {
    setRightButtonWithTitle(*this, taviCommunityText(QStringLiteral("FinishStep"), QStringLiteral("完成")),
                            [weak = weakSelf(this)] {
                              if (auto self = weak.lock()) self->onClickNext();
                            });
  }
  setEdgesForExtendedLayout(UIRectEdge::None);
  setBackButtonWithImage(*this);
  setTitleViewWithTitle(*this, title());
  const CGRect bounds = view()->bounds();
  // The table starts 60 points above the view and is 60 taller, so its bottom edge still meets the
  // view's: for a height of 500 it runs from -60 to 500.
  tableView_ = TaviTableView::create<TaviUsersTableView>(
      CGRect(0, -kPullArea, bounds.width(), bounds.height() + kPullArea));
  // The table keeps only a weak pointer to the controller, so the two don't own each other.
  tableView_->setClickActionDelegate(std::static_pointer_cast<TaviClickActionDelegate>(sharedSelf(this)));
  view()->addSubview(tableView_);
  if (!userList_.isEmpty()) showFixedList();
  // Without a request this loads nothing, and the fixed rows stay.
  refreshAllData();
}

void TaviUsersTableViewController::showFixedList() {
  CommunityList rows;
  for (const CommunityUserRef& user : userList_) rows.append(CommunityRecord(user));
  tableView_->dataArray() = rows;
  // The bounds are already those under the navigation bar.
  tableView_->setFrame(view()->bounds());
  auto line = std::make_shared<UIView>(CGRect(0, 0, view()->bounds().width(), kLineHeight));
  line->setBackgroundColor(VLPalette::Community::kHairline);
  // The qualified calls run UITableView's own setters, whatever a class below it may override.
  tableView_->UITableView::setTableHeaderView(line);
  tableView_->UITableView::setTableFooterView(
      std::make_shared<UIView>(CGRect(0, 0, view()->bounds().width(), kLineHeight)));
  tableView_->refreshController()->setRefreshDelegate({});
  tableView_->reloadData();
}

void TaviUsersTableViewController::viewWillAppear(bool animated) {
  TaviViewController::viewWillAppear(animated);
  // The table is null until viewDidLoad has run.
  if (tableView_) tableView_->reloadData();
}

void TaviUsersTableViewController::refreshAllData() {
  // The request is handed over at each refresh, so one set after the view loaded takes effect at
  // the next call.
  tableView_->setFetchRequest(fetchRequest_);
  if (fetchRequest_) tableView_->loadAllData({}, {});
}

void TaviUsersTableViewController::refreshDataFromServer() {
  tableView_->setFetchRequest(fetchRequest_);
  if (fetchRequest_) tableView_->refreshNewDataFromServer({});
}

void TaviUsersTableViewController::removeUserFromUsers(const CommunityUserRef& user) {
  if (!user || !tableView_) return;
  // A reference, so the removal changes the table's own rows. Users are matched by uid, so another
  // object for the same user is found too.
  CommunityList& rows = tableView_->dataArray();
  for (qsizetype i = 0; i < rows.size(); ++i) {
    const CommunityUserRef* listed = std::get_if<CommunityUserRef>(&rows[i]);
    if (listed && *listed && (*listed)->uid == user->uid) {
      rows.removeAt(i);
      break;
    }
  }
  tableView_->reloadData();
}

bool TaviUsersTableViewController::answers(TaviClickAction action) const {
  return action == TaviClickAction::ClickOnUser || action == TaviClickAction::ClickOnFollowUser;
}

void TaviUsersTableViewController::customObjClickOnUser(UIView&, const CommunityUserRef& user) {
  // The controller is held weakly while the gate is open: if it has gone, or the gate reports an
  // error, no page is pushed.
  TaviAction::action()->performActionAfterLogin(
      std::any(user), sharedSelf(this), [weak = weakSelf(this), user](const std::any&, const NSError& error) {
        const auto self = weak.lock();
        if (!self || !error.isNull() || !user) return;
        if (auto navigation = self->navigationController())
          navigation->pushViewController(TaviUserCenterViewController::initWithUser(user), true);
      });
}

void TaviUsersTableViewController::customObjClickOnFollowUser(UIView& customObj, const CommunityUserRef&) {
  // A follow reported by a view of another class is ignored.
  auto* reporting = dynamic_cast<TaviUserTableViewCell*>(&customObj);
  if (!reporting) return;
  // The closure owns the row, so it stays alive until the gate answers even if the table lets go
  // of it.
  const auto row = sharedSelf(reporting);
  // The follow goes on whatever the gate reports; the kit refuses it without a login.
  TaviAction::action()->performActionAfterLogin(std::any(), sharedSelf(this),
                                                [row](const std::any& response, const NSError&) {
                                                  row->focusUserAfterLoginSucceedWithResponse(response);
                                                });
}
