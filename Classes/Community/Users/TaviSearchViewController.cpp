/*
 * Runs one keyword search against users and posts and shows both results in a single scrolling
 * list. The posts fill the inherited feed table, and the users fill a horizontal table placed in
 * that table's header. Pressing search starts the two requests side by side; the answer for the
 * posts alone decides whether the caption and hairline in the header show. The header is built at
 * the first appearance, so code that can run earlier has to check that the user table exists.
 * Tapping a user or the tile for all users pushes a further screen.
 */
#include "TaviSearchViewController.h"

#include "TaviPeopleStyle.h"
#include "TaviUserCenterViewController.h"
#include "TaviUsersTableViewController.h"

#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviShowToast.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLPalette.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UISwipeGestureRecognizer.h"
#include "UIKit/UITapGestureRecognizer.h"
#include "UIKit/UIWindow.h"

namespace {

constexpr double kSearchListBottomSpace = 50;
// Width kept free beside the field: a 320-point view leaves a field of 160, a 375-point one 215.
constexpr double kSearchFieldMargin = 160;
constexpr double kSearchFieldHeight = 30;
constexpr double kSearchBarSpace = 5;
const CGRect kSearchCancelFrame(10, 0, 40, 30);
constexpr double kSearchCancelFontSize = 17;
constexpr double kSearchHeaderHeight = 100;
// The hairline lies 90 points down the 100-point header, and the caption starts 5 points below it.
constexpr double kSearchHairlineTop = 90;
constexpr double kSearchHairlineHeight = 0.3;
const CGRect kSearchCaptionFrame(5, 95, 60, 12);
constexpr double kSearchCaptionFontSize = 12;

QString searchRelatedUsersTitle() { return taviCommunityText(QStringLiteral("related_user"), QStringLiteral("相关用户")); }

}  // namespace

// Building

void TaviSearchViewController::viewDidLoad() {
  TaviFeedTableViewController::viewDidLoad();
  setEdgesForExtendedLayout(UIRectEdge::None);
  // Both the left items and the back button are removed, which leaves the cancel button as the way
  // out in the bar.
  navigationItem()->setLeftBarButtonItems({});
  navigationItem()->setHidesBackButton(true);
  const CGRect bounds = view()->bounds();
  feedsTableView()->setFrame(CGRect(0, 0, bounds.width(), bounds.height() - kSearchListBottomSpace));
  makeSearchBar();
  feedsTableView()->refreshController()->headView()->setHidden(true);
  makeBarItems();
  addKeyboardGestures();
}

void TaviSearchViewController::makeSearchBar() {
  const double fieldWidth = view()->bounds().width() - kSearchFieldMargin;
  searchBar_ = std::make_shared<UISearchBar>(CGRect(0, 0, fieldWidth, kSearchFieldHeight));
  searchBar_->setPlaceholder(
      taviCommunityText(QStringLiteral("Enter user or content key words"), QStringLiteral("请输入用户或内容关键字")));
  searchBar_->setDrawsBackground(false);
  // sharedSelf needs the controller to be owned by a shared_ptr already, so this belongs in
  // viewDidLoad and not in a constructor.
  searchBar_->setDelegate(std::static_pointer_cast<UISearchBarDelegate>(sharedSelf(this)));
  navigationItem()->setTitleView(searchBar_);
}

void TaviSearchViewController::makeBarItems() {
  // The controller holds the button and the button holds this closure, so a strong capture would
  // keep both alive for good.
  rightButtonItem_ = TaviBarButtonItem::initWithTitle(QStringLiteral("取消"), [weak = weakSelf(this)] {
    if (auto self = weak.lock()) self->goBack();
  });
  rightButtonItem_->setItemFrame(kSearchCancelFrame);
  rightButtonItem_->customButtonView()->titleLabel()->setFont(TaviPeopleStyle::font(kSearchCancelFontSize));
  auto space = std::make_shared<UIBarButtonItem>(UIBarButtonSystemItem::FixedSpace, UIBarButtonItem::Action());
  space->setWidth(kSearchBarSpace);
  // One fixed 5-point space object serves on both sides of the button.
  navigationItem()->setRightBarButtonItems({space, rightButtonItem_, space});
}

void TaviSearchViewController::addKeyboardGestures() {
  const auto hideKeyboard = [weak = weakSelf(this)](UIGestureRecognizer&) {
    if (auto self = weak.lock()) self->noAction();
  };
  // Left and right each get their own recognizer, and these share one handler with the tap added
  // below.
  for (const auto direction : {UISwipeGestureRecognizerDirection::Left, UISwipeGestureRecognizerDirection::Right}) {
    auto swipe = std::make_shared<UISwipeGestureRecognizer>(hideKeyboard);
    swipe->setDirection(direction);
    view()->addGestureRecognizer(swipe);
  }
  view()->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(hideKeyboard));
}

// Builds the header once and keeps its user table, hairline and caption in members, so that later
// searches can fill, show and hide them without replacing the header.
std::shared_ptr<UIView> TaviSearchViewController::makeListHeader() {
  const double width = view()->bounds().width();
  auto header = std::make_shared<UIView>(CGRect(0, 0, width, kSearchHeaderHeight));
  header->setBackgroundColor(UIColor::clearColor());
  // Width and height are swapped: in a 320-point view the table is made 100 wide and 320 tall.
  // Setting its centre to (160, 50) then puts its middle on the middle of the header.
  userTableView_ =
      TaviHorizontalTableView::initWithFrame(CGRect(0, 0, kSearchHeaderHeight, width), UITableViewStyle::Plain);
  userTableView_->setCenter(CGPoint(width / 2, kSearchHeaderHeight / 2));
  userTableView_->setDidSelectedUser([weak = weakSelf(this)](const CommunityUserRef& user) {
    auto self = weak.lock();
    if (!self) return;
    // A null user stands for the tile that opens the whole list, so it must not reach showUser.
    if (user)
      self->showUser(user);
    else
      self->showAllUsers();
  });
  header->addSubview(userTableView_);
  spaceLine_->setFrame(CGRect(0, kSearchHairlineTop, width, kSearchHairlineHeight));
  spaceLine_->setBackgroundColor(VLPalette::Community::kHairline);
  // Hairline and caption start hidden, since there is nothing to divide or label before the first
  // answer.
  spaceLine_->setHidden(true);
  header->addSubview(spaceLine_);
  titleLabel_->setFrame(kSearchCaptionFrame);
  titleLabel_->setBackgroundColor(UIColor::clearColor());
  titleLabel_->setTextColor(VLPalette::kSecondaryText);
  titleLabel_->setFont(TaviPeopleStyle::font(kSearchCaptionFontSize));
  titleLabel_->setText(taviCommunityText(QStringLiteral("related_feed"), QStringLiteral("相关消息")));
  titleLabel_->setHidden(true);
  header->addSubview(titleLabel_);
  return header;
}

// Appearance

void TaviSearchViewController::viewWillAppear(bool animated) {
  TaviFeedTableViewController::viewWillAppear(animated);
  // The user table doubles as the mark that the header exists. Coming back from a pushed screen
  // therefore keeps the users already found.
  if (!userTableView_) feedsTableView()->setTableHeaderView(makeListHeader());
}

void TaviSearchViewController::viewDidAppear(bool animated) {
  TaviFeedTableViewController::viewDidAppear(animated);
  // The keyboard comes up by itself on the first appearance only; returning from a user's page
  // leaves the results uncovered.
  if (tookKeyboard_) return;
  tookKeyboard_ = true;
  searchBar_->becomeFirstResponder();
}

void TaviSearchViewController::viewDidLayoutSubviews() {
  TaviFeedTableViewController::viewDidLayoutSubviews();
  const CGRect bounds = view()->bounds();
  // Width and height follow the view again after each layout, while the table's present top edge
  // is kept.
  feedsTableView()->setFrame(
      CGRect(0, feedsTableView()->frame().y(), bounds.width(), bounds.height() - kSearchListBottomSpace));
}

void TaviSearchViewController::viewWillDisappear(bool animated) {
  TaviFeedTableViewController::viewWillDisappear(animated);
  auto window = UIApplication::sharedApplication().keyWindow();
  const double windowHeight = window ? window->frame().height() : view()->frame().height();
  auto navigation = navigationController();
  // While leaving, the list is given the window's height, less the navigation and status bars when
  // at least two screens are on the stack. With a 667-point window and bars of 44 and 20 points
  // that makes 603.
  double height = windowHeight;
  if (navigation && navigation->viewControllers().size() >= 2)
    height -= navigation->navigationBar()->frame().height() +
              UIApplication::sharedApplication().statusBarFrame().height();
  feedsTableView()->setFrame(CGRect(0, 0, view()->bounds().width(), height));
}

// Searching

void TaviSearchViewController::searchBarSearchButtonClicked(UISearchBar& searchBar) {
  searchBar.resignFirstResponder();
  titleLabel_->setHidden(true);
  // The user table is missing until the first appearance, hence the check. The posts are searched
  // either way.
  if (userTableView_) userTableView_->searchUsersWithKeyWord(searchBar.text());
  searchFeedsWithKeyWord(searchBar.text());
}

void TaviSearchViewController::searchFeedsWithKeyWord(const QString& keyword) {
  searchText_ = keyword;
  titleLabel_->setHidden(true);
  // The request for the new keyword has to be set before the refresh, or the refresh would go out
  // with the previous one.
  setFetchFeedsController(CommunityListRequest::searchFeeds(keyword, kPageSize));
  refreshDataFromServer([weak = weakSelf(this)](const CommunityList& list, const NSError& error) {
    if (auto self = weak.lock()) self->postsAnswered(list, error);
  });
}

// An error shows a toast and hides the caption. A successful answer shows the caption and the
// table's bottom line only when posts were found. The hairline appears in both cases, because the
// users' row above it has its own results.
void TaviSearchViewController::postsAnswered(const CommunityList& list, const NSError& error) {
  if (!error.isNull()) {
    titleLabel_->setHidden(true);
    TaviShowToast::showFetchResultTipWithError(error);
  } else {
    const bool found = !list.isEmpty();
    feedsTableView()->bottomLine()->setHidden(!found);
    titleLabel_->setHidden(!found);
  }
  spaceLine_->setHidden(false);
}

void TaviSearchViewController::textDidChange(UISearchBar& searchBar, const QString& searchText) {
  titleLabel_->setHidden(true);
  // Emptying the field puts the keyboard away but starts no search, so the earlier results stay
  // listed.
  if (searchText.isEmpty()) searchBar.resignFirstResponder();
}

void TaviSearchViewController::goBack() {
  if (dismissBlock_) dismissBlock_();
}

void TaviSearchViewController::noAction() {
  if (searchBar_) searchBar_->resignFirstResponder();
}

// Users found

void TaviSearchViewController::showUser(const CommunityUserRef& user) {
  pushScreen(TaviUserCenterViewController::initWithUser(user));
}

void TaviSearchViewController::showAllUsers() {
  auto list = std::make_shared<TaviUsersTableViewController>();
  // Hands over the users the row has already loaded. The row's own tap handler is the caller, so
  // the user table exists by then.
  list->setUserList(userTableView_->userList());
  list->setTitle(searchRelatedUsersTitle());
  pushScreen(list);
}
