/*
 * Lists users from the contacts server, narrows them by the typed text, and opens a chat or sends
 * a friend request from a row. The server is asked once, at load; after that, typing filters the
 * stored answer without a new request. searchArray_ keeps the full answer, allUserInfoName_ its
 * names in the same order, and allUserInfoArray_ the rows on show. The table's count, cells and
 * taps all read that last list, so it must be followed by a reload whenever it changes, as filter
 * does.
 */
#include "ZelSearchFriendViewController.h"

#include "ZelHttpTool.h"
#include "ZelSearchResultTableViewCell.h"

#include "Foundation/SystemLog.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLFontScale.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "Other/VLRoutes.h"
#include "Other/VLThumpButton.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UISearchBar.h"
#include "UIKit/UITableView.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UITextField.h"

namespace {

constexpr double kSearchBarTop = 64;
constexpr double kSearchBarHeight = 40;
// With 10 above and 50 high, it leaves 10 below in a row of kRowHeight 70.
const CGRect kAvatarFrame(20, 10, 50, 50);

}  // namespace

void ZelSearchFriendViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  // The views come first, so that the answer finds a table to reload and a search bar to read.
  layOut();
  loadUsers();
}

void ZelSearchFriendViewController::layOut() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  const auto weak = weakSelf(this);
  VLNavigationBarStyle::setUpItem(*navigationItem(), QStringLiteral("查找好友"), 20, [weak] {
    if (auto self = weak.lock()) self->back();
  }, 50);
  searchBar_ = std::make_shared<UISearchBar>(CGRect(0, kSearchBarTop, view()->frame().width(), kSearchBarHeight));
  searchBar_->setPlaceholder(QStringLiteral("搜索好友"));
  searchBar_->setShowsCancelButton(true);
  searchBar_->setBackgroundColor(UIColor::whiteColor());
  searchBar_->searchField()->setAutocapitalizationType(UITextAutocapitalizationType::None);
  searchBar_->searchField()->setAutocorrectionType(UITextAutocorrectionType::No);
  // Search bar and table get the screen weakly, because the screen owns both and strong pointers
  // back would keep all three alive.
  searchBar_->setDelegate(weak);
  view()->addSubview(searchBar_);
  const double tableTop = searchBar_->frame().bottom();
  // The table takes what the bar leaves: with the bar at 64 and 40 high it starts at 104, so a
  // screen 667 high gives it 563.
  tableView_ = std::make_shared<UITableView>(CGRect(0, tableTop, screen.width(), screen.height() - tableTop),
                                             UITableViewStyle::Grouped);
  tableView_->setScrollsToTop(false);
  tableView_->setTableFooterView(std::make_shared<UIView>(CGRect()));
  tableView_->setDataSource(weak);
  tableView_->setDelegate(weak);
  view()->addSubview(tableView_);
  auto tap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
    if (auto self = weak.lock()) self->searchBar_->endEditing(true);
  });
  // Lets the touch go on to the view under it; otherwise the tap that ends editing would also
  // swallow taps on rows and buttons.
  tap->setCancelsTouchesInView(false);
  view()->addGestureRecognizer(tap);
}

void ZelSearchFriendViewController::loadUsers() {
  const auto weak = weakSelf(this);
  ZelHttpTool::shareInstance().searchFriendListByName(QString(), [weak](const QList<ZelUserInfo>& users) {
    // The answer may come after the screen has closed, in which case it is dropped. The range
    // constructor converts the list element by element to MessagingUserInfo.
    if (auto self = weak.lock()) self->setUsers({users.cbegin(), users.cend()});
  });
}

// Replaces all three lists together: filter uses a position in the names as an index into
// searchArray_, so the two must match in length and order.
void ZelSearchFriendViewController::setUsers(const QList<MessagingUserInfo>& users) {
  searchArray_ = users;
  allUserInfoArray_ = users;
  allUserInfoName_.clear();
  for (const MessagingUserInfo& user : users) allUserInfoName_.append(user.name);
  // Applies the text already typed, so a late answer does not show unfiltered rows under a filled
  // search bar.
  filter(searchBar_ ? searchBar_->text() : QString());
}

// Always starts from the full answer and not from the rows on show, so deleting a letter brings
// users back. Empty text restores the whole list in the server's order.
void ZelSearchFriendViewController::filter(const QString& searchText) {
  if (searchText.isEmpty()) {
    allUserInfoArray_ = searchArray_;
  } else {
    allUserInfoArray_.clear();
    for (const QString& name : allUserInfoName_) {
      if (name.contains(searchText, Qt::CaseInsensitive))
        allUserInfoArray_.append(searchArray_.at(allUserInfoName_.indexOf(name)));
    }
  }
  // The table is null if this is called before the view has loaded; the lists are still updated
  // then.
  if (tableView_) tableView_->reloadData();
}

void ZelSearchFriendViewController::textDidChange(UISearchBar&, const QString& searchText) { filter(searchText); }

void ZelSearchFriendViewController::searchBarCancelButtonClicked(UISearchBar&) { back(); }

void ZelSearchFriendViewController::back() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

std::shared_ptr<UITableViewCell> ZelSearchFriendViewController::cellForRowAtIndexPath(UITableView&,
                                                                                      const NSIndexPath& indexPath) {
  auto cell = std::make_shared<ZelSearchResultTableViewCell>();
  // value gives an empty user for a row out of range, where at would abort.
  const MessagingUserInfo user = allUserInfoArray_.value(indexPath.row());
  const double width = UIScreen::mainScreen().bounds().width();
  cell->FriendImgeView()->setFrame(kAvatarFrame);
  cell->FriendImgeView()->layer().setCornerRadius(15);
  cell->FriendImgeView()->setImageWithURL(QUrl(user.portraitUri), UIImage::imageNamed(QStringLiteral("未登录")));
  const double nameLeft = kAvatarFrame.right() + 20;
  // The name takes what the fixed parts leave. At a width of 375 it starts at 90 and is 375 - 220
  // = 155 wide, ending at 245; the button then runs from 295 to 345, 30 short of the edge.
  cell->FriendLabel()->setFrame(CGRect(nameLeft, 25, width - (kAvatarFrame.right() + 150), 20));
  cell->FriendLabel()->setText(user.name);
  const auto& button = cell->AddFriendButton();
  button->setFrame(CGRect(cell->FriendLabel()->frame().right() + 50, 20, 50, 30));
  button->layer().setCornerRadius(2);
  button->layer().setBorderWidth(1);
  button->layer().setBorderColor(VLPalette::Chat::kButtonBorder);
  button->setTitle(QStringLiteral("添加"), UIControlState::Normal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kFootnote));
  button->setTitleColor(VLPalette::Chat::kBlue, UIControlState::Normal);
  // The handler receives only the control, so the button itself has to carry its row.
  button->indexPath = indexPath;
  const auto weak = weakSelf(this);
  button->addTarget([weak](UIControl& sender) {
    auto self = weak.lock();
    const auto* thump = dynamic_cast<VLThumpButton*>(&sender);
    if (!self || !thump) return;
    const auto row = thump->indexPath.row();
    // The user is looked up at the moment of the tap, and the list may have become shorter since
    // the cell was made, hence the range check.
    if (row >= 0 && row < self->allUserInfoArray_.size()) self->addFriend(self->allUserInfoArray_.at(row));
  }, UIControlEvents::TouchUpInside);
  return cell;
}

void ZelSearchFriendViewController::didSelectRowAtIndexPath(UITableView& table, const NSIndexPath& indexPath) {
  // Comes before the range check, so the highlight goes away even when no chat opens.
  table.deselectRowAtIndexPath(indexPath, true);
  if (indexPath.row() < 0 || indexPath.row() >= allUserInfoArray_.size()) return;
  const MessagingUserInfo& user = allUserInfoArray_.at(indexPath.row());
  VLRoutes::push(*this, VLChatRoute{.conversationType = 1, .targetId = user.userId, .userName = user.name,
                                    .title = user.name});
}

// The request takes integer ids, while the row's user carries text. Text that is not a 64-bit
// decimal number, or an own id of zero or less, ends in a log line and no request is sent.
void ZelSearchFriendViewController::addFriend(const MessagingUserInfo& user) {
  bool numeric = false;
  const qint64 target = user.userId.toLongLong(&numeric);
  const qint64 self = VLLoginSingle::newinstance()->userID;
  if (!numeric || self <= 0) {
    NSLog(QStringLiteral("添加失败"));
    return;
  }
  // The handler uses nothing of the screen, so the outcome is logged even after the user has gone
  // back.
  ZelHttpTool::shareInstance().addFriends(self, target, [](bool added) {
    NSLog(added ? QStringLiteral("添加成功") : QStringLiteral("添加失败"));
  });
}
