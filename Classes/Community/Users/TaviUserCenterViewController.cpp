/*
 * Shows one community user's profile as three lists under one shared, floating header. viewDidLoad
 * builds the header first, then the feed table and two hidden grids, each with blank space at its
 * top as tall as the header. Scrolling the visible list moves the header's y, and chooseTab passes
 * that role to the next list and lines up its offset. Profile records from the store, the network
 * and follow answers go through refreshBaseInformationWithUserProfile, which replaces user_ and
 * rewrites the header. On the own page, notifications also update the following grid, the posts
 * and the post count.
 */
#include "TaviUserCenterViewController.h"

#include "TaviPeopleStyle.h"
#include "TaviPhotoAlbumViewController.h"
#include "TaviTopicsTableViewController.h"

#include "Community/Feeds/TaviAddition.h"
#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviImageView.h"
#include "Community/Feeds/TaviOperationNotifications.h"
#include "Community/Feeds/TaviShowToast.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityError.h"
#include "Kits/CommunityIdentityMap.h"
#include "Kits/CommunityPeople.h"
#include "Kits/CommunitySession.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/TextMeasure.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UICollectionViewFlowLayout.h"
#include "UIKit/UINavigationController.h"

namespace {

// Users of this account type get neither the report button nor the follow button.
constexpr int kOfficialAccountType = 3;
constexpr int kFollowedTopicsPageSize = 100;
constexpr int kUserFeedsPageSize = 20;
constexpr int kUserGridPageSize = 40;
constexpr int kUserPageFeedType = 5;
constexpr int kAllFeedsType = 0;

// A count the record does not hold is shown as 0.
QString countText(const std::optional<int>& count) { return QString::number(count.value_or(0)); }

void centreNetworkActivity(bool visible) { UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(visible); }

// Matches by uid, so two objects for the same user count as one. Null entries in the list are
// skipped, but the user passed in must not be null.
bool containsUser(const QList<CommunityUserRef>& users, const CommunityUserRef& user) {
  return std::any_of(users.cbegin(), users.cend(), [&](const CommunityUserRef& u) { return u && u->uid == user->uid; });
}

}  // namespace

// The uid is kept apart from the record because later refreshes replace user_ while uid_ stays as
// it was set here. A null user leaves uid_ empty.
std::shared_ptr<TaviUserCenterViewController> TaviUserCenterViewController::initWithUser(const CommunityUserRef& user) {
  auto page = std::make_shared<TaviUserCenterViewController>();
  page->user_ = user;
  page->uid_ = user ? user->uid : QString();
  page->setHidesBottomBarWhenPushed(true);
  return page;
}

// Asks the session at each call, so the answer follows a change of login while the page is open.
bool TaviUserCenterViewController::isOwnPage() const { return uid_ == CommunitySession::sharedSession().uid(); }

void TaviUserCenterViewController::viewDidLoad() {
  TaviFeedTableViewController::viewDidLoad();
  setEdgesForExtendedLayout(UIRectEdge::None);
  setAutomaticallyAdjustsScrollViewInsets(false);
  if (!isOwnPage() && !(user_ && user_->accountType == kOfficialAccountType)) {
    setRightButtonWithImageName(*this, QStringLiteral("tv_diandiandian"), [weak = weakSelf(this)] {
      if (auto self = weak.lock()) self->userSpam();
    });
  }
  // Subscribed on every page, whoever it shows; the handler itself checks for the own page.
  deletedSubscription_ = NotificationCenter::defaultCenter().addObserverForName(
      kTaviFeedDeletedFinishNotification, nullptr, [this](const Notification&) { deletedFeedSucceedAction(); });
  // The header must exist before the calls below: they style it, wire it, fill it and read its
  // height for the lists' top space.
  headerView_ = std::make_shared<TaviUserCenterHeaderView>(view()->bounds().width());
  setTitleViewWithTitle(*this, user_ ? user_->name : QString());
  resetBaseInfoViews();
  wireHeader();
  // Only the own page lists the users the signed-in user follows, so only it listens for follows
  // made on other pages.
  if (isOwnPage()) {
    followSubscription_ = NotificationCenter::defaultCenter().addObserverForName(
        kTaviFollowUserSucceedNotification, nullptr, [this](const Notification& n) { refreshUserFollow(n); });
  }
  // Fills the header from the record the opener passed, so the page has content before any request
  // answers.
  if (user_) refreshBaseInformationWithUserProfile(user_);
  const auto table = feedsTableView();
  table->setFrame(view()->bounds());
  setOtherWithType(Feeds);
  // An empty view as tall as the header takes the table's top, so the first post starts below the
  // floating header instead of under it.
  table->setTableHeaderView(std::make_shared<UIView>(CGRect(0, 0, view()->bounds().width(), headerView_->frame().height())));
  table->setScrollViewDelegate(std::static_pointer_cast<TaviScrollViewDelegate>(sharedSelf(this)));
  table->setFeedType(kUserPageFeedType);
  setFetchFeedsController(CommunityListRequest::userFeeds(uid_, kUserFeedsPageSize, kAllFeedsType));
  updateUserProfile();
  buildGrids();
  // The grids were added after the table and would lie above it. The table is raised over them,
  // and the header is added last so that it covers all three lists.
  view()->bringSubviewToFront(table.get());
  view()->addSubview(headerView_);
}

void TaviUserCenterViewController::resetBaseInfoViews() {
  const double width = view()->bounds().width();
  const auto top = headerView_->topLine();
  const auto bottom = headerView_->bottomLine();
  top->setFrame({0, 0, width, 0.3});
  // Lowers the line by 0.7 and makes it 0.3 high, so its lower edge lies one point below its
  // former top. The shift starts from the current frame, so a second call would move the line down
  // again.
  bottom->setFrame({0, bottom->frame().y() + 0.7, width, 0.3});
  top->setBackgroundColor(VLPalette::Community::kHairline);
  bottom->setBackgroundColor(VLPalette::Community::kHairline);
  const auto portrait = headerView_->profileImageView();
  portrait->layer().setCornerRadius(portrait->frame().width() / 2);
  portrait->layer().setMasksToBounds(true);
  const UIFont font = TaviPeopleStyle::font(VLFontScale::kBody);
  for (const auto& label : {headerView_->userName(), headerView_->number(Feeds), headerView_->number(Followers),
                            headerView_->number(Fans), headerView_->albumLabel(), headerView_->topicLabel()})
    label->setFont(font);
  for (const auto& button : {headerView_->tab(Feeds), headerView_->focus(), headerView_->tab(Followers),
                             headerView_->tab(Fans)})
    button->titleLabel()->setFont(font);
}

void TaviUserCenterViewController::wireHeader() {
  // Turns a member function into a button handler. The page owns the header and the header its
  // buttons, so the handler holds the page weakly; a strong hold would be a cycle that keeps the
  // page alive for good.
  const auto on = [weak = weakSelf(this)](void (TaviUserCenterViewController::*action)()) {
    return [weak, action](UIControl&) {
      if (auto self = weak.lock()) ((*self).*action)();
    };
  };
  const auto events = UIControlEvents::TouchUpInside;
  headerView_->tab(Feeds)->addTarget(on(&TaviUserCenterViewController::onClickFeeds), events);
  headerView_->tab(Followers)->addTarget(on(&TaviUserCenterViewController::onClickFollowers), events);
  headerView_->tab(Fans)->addTarget(on(&TaviUserCenterViewController::onClickFans), events);
  headerView_->focus()->addTarget(on(&TaviUserCenterViewController::onClickFoucus), events);
  headerView_->albumButton()->addTarget(on(&TaviUserCenterViewController::onClickAlbum), events);
  headerView_->topicButton()->addTarget(on(&TaviUserCenterViewController::onClickTopic), events);
}

// Runs after the header is built, because makeGrid reads its height.
void TaviUserCenterViewController::buildGrids() {
  followerTableView_ = makeGrid(CommunityListRequest::following(uid_, kUserGridPageSize));
  fansTableView_ = makeGrid(CommunityListRequest::fans(uid_, kUserGridPageSize));
}

std::shared_ptr<TaviUserCenterCollectionView> TaviUserCenterViewController::makeGrid(
    std::shared_ptr<CommunityListRequest> request) {
  auto layout = std::make_shared<UICollectionViewFlowLayout>();
  // Reserves the header's height at the top of the grid, as the empty table header does for the
  // posts, so one offset means the same header position in all three lists.
  layout->setHeaderReferenceSize({view()->bounds().width(), headerView_->frame().height()});
  auto grid = TaviUserCenterCollectionView::create(view()->bounds(), layout);
  grid->setUser(user_);
  // The page opens on the posts. A grid stays hidden, and this page does not ask it for users,
  // until chooseTab first selects it.
  grid->setHidden(true);
  grid->setFecthRequest(std::move(request));
  grid->setCellDelegate(std::static_pointer_cast<TaviClickActionDelegate>(sharedSelf(this)));
  grid->setScrollViewDelegate(std::static_pointer_cast<TaviScrollViewDelegate>(sharedSelf(this)));
  view()->addSubview(grid);
  return grid;
}

void TaviUserCenterViewController::viewWillAppear(bool animated) {
  TaviFeedTableViewController::viewWillAppear(animated);
  // Subscribed on each appearance and dropped in viewWillDisappear, so a covered page does not
  // reload its profile. The subscriptions made in viewDidLoad stay in place while it is covered.
  profileSubscription_ = NotificationCenter::defaultCenter().addObserverForName(
      kUpdateUserProfileSuccessNotification, nullptr, [this](const Notification&) { updateUserProfile(); });
  if (isOwnPage()) {
    postedSubscription_ = NotificationCenter::defaultCenter().addObserverForName(
        kNotificationPostFeedResultNotification, nullptr,
        [this](const Notification& n) { addNewFeedDataWhenFeedCreatSucceed(n); });
  }
}

void TaviUserCenterViewController::viewWillDisappear(bool animated) {
  TaviFeedTableViewController::viewWillDisappear(animated);
  profileSubscription_.reset();
  postedSubscription_.reset();
}

void TaviUserCenterViewController::viewDidLayoutSubviews() {
  // The lists fill the page; the header stays where scrolling put it.
  const CGRect bounds = view()->bounds();
  if (const auto table = feedsTableView()) table->setFrame(bounds);
  if (followerTableView_) followerTableView_->setFrame(bounds);
  if (fansTableView_) fansTableView_->setFrame(bounds);
  // Takes only the new width. Resetting y here would make the header jump back to the top while
  // the list below it stays scrolled.
  if (headerView_) headerView_->setFrame({0, headerView_->frame().y(), bounds.width(), headerView_->frame().height()});
}

// Loads the profile in two steps, the stored copy and then the first page from the network, and
// starts the posts without waiting for either. Runs once from viewDidLoad and again whenever the
// profile update notification arrives.
void TaviUserCenterViewController::updateUserProfile() {
  // The page's own uid comes first, then the record's, then the session's. The request is made
  // once, so later calls reuse the uid chosen the first time.
  QString uid = uid_;
  if (uid.isEmpty() && user_) uid = user_->uid;
  if (uid.isEmpty()) uid = CommunitySession::sharedSession().uid();
  if (!userProfileRequest_) userProfileRequest_ = CommunityListRequest::userProfile(uid);
  const auto weak = weakSelf(this);
  userProfileRequest_->fetchStoredResult([weak](const CommunityList& list, const NSError&) {
    const auto self = weak.lock();
    if (!self) return;
    const QList<CommunityUserRef> stored = communityRecordsOf<CommunityUserRef>(list);
    if (!stored.isEmpty()) self->refreshBaseInformationWithUserProfile(stored.first());
    // Started inside the stored answer, so the network's record is applied after the stored one
    // and is not overwritten by it. An empty stored list still leads here.
    self->userProfileRequest_->fetchFirstPage([weak](const CommunityList& list, bool, const NSError&) {
      const auto self = weak.lock();
      if (!self) return;
      const QList<CommunityUserRef> users = communityRecordsOf<CommunityUserRef>(list);
      if (users.isEmpty()) {
        TaviShowToast::fetchFailWithNoticeMessage(
            taviCommunityText(QStringLiteral("user info load fail"), QStringLiteral("个人信息加载失败")));
        return;
      }
      self->refreshBaseInformationWithUserProfile(users.first());
    });
  });
  const auto table = feedsTableView();
  // Posts already held in the record are put in the table before the request starts, so there is
  // something to read in the meantime.
  if (user_ && !user_->storedFeeds.isEmpty()) {
    for (const CommunityFeedRef& feed : user_->storedFeeds) table->dataArray().append(CommunityRecord(feed));
    table->reloadFeedData();
  }
  table->setFetchRequest(fetchFeedsController());
  table->loadAllData({}, {});
}

// The one place where user_ changes after creation. A null record is ignored, so the page keeps
// the last user it had.
void TaviUserCenterViewController::refreshBaseInformationWithUserProfile(const CommunityUserRef& user) {
  if (!user) return;
  // Set before the rest because placeName takes the gender from user_, not from its argument.
  user_ = user;
  headerView_->profileImageView()->setImageURL(user->iconUrlStrWithType(0),
                                               TaviImageView::placeHolderImageGender(user->gender));
  headerView_->number(Feeds)->setText(countText(user->feedCount));
  headerView_->number(Followers)->setText(countText(user->followCount));
  headerView_->number(Fans)->setText(countText(user->fansCount));
  const auto focus = headerView_->focus();
  // Once the user is followed, the button offers the opposite action, so its title and both
  // colours change together.
  const bool followed = user->isFollow;
  focus->setTitle(followed ? taviCommunityText(QStringLiteral("Has_Focused"), QStringLiteral("取消关注"))
                           : taviCommunityText(QStringLiteral("No_Focused"), QStringLiteral("关注")),
                  UIControlState::Normal);
  focus->setTitleColor(followed ? VLPalette::Community::kCheckMark : VLPalette::kSecondaryText, UIControlState::Normal);
  focus->setBackgroundColor(followed ? VLPalette::Community::kFollowed : VLPalette::Community::kFollow);
  focus->setHidden(isOwnPage() || user->accountType == kOfficialAccountType);
  placeName(user->name);
}

// Centres the name and sets the gender mark to its right. In a view 320 wide, a name measuring 60
// gets x = 160 - 30 = 130 and ends at 190, so the mark's centre lies at 190 + 12 = 202. An empty
// name leaves the label's text and frame alone, and the mark is placed by that frame.
void TaviUserCenterViewController::placeName(const QString& name) {
  const auto label = headerView_->userName();
  const auto gender = headerView_->genderView();
  if (!name.isEmpty()) {
    const double viewWidth = view()->bounds().width();
    const double width =
        TextMeasure::boundingRectWithSize(name, {viewWidth, 0}, TaviPeopleStyle::font(VLFontScale::kBody)).width();
    label->setFrame({viewWidth / 2 - width / 2, label->frame().y(), width, label->frame().height()});
    label->setText(name);
    gender->setHidden(false);
  }
  gender->setCenter({label->frame().right() + TaviUserCenterHeaderView::kGenderSide, gender->center().y()});
  // Only gender 1 gets the other mark; every other value shows the female one.
  gender->setUserGender(user_->gender == 1 ? 1 : TaviUserCenterHeaderView::kFemale);
}

// Any type other than Followers or Fans gives the posts table. The pointer is borrowed, as the
// page keeps the list.
UIScrollView* TaviUserCenterViewController::list(int type) const {
  if (type == Followers) return followerTableView_.get();
  if (type == Fans) return fansTableView_.get();
  return feedsTableView().get();
}

// Switches the visible list. It needs both grids, so it may run only after viewDidLoad. Choosing
// the tab already shown does nothing, so it neither moves nor reloads that list.
void TaviUserCenterViewController::chooseTab(int type) {
  if (type == visibleType_) return;
  const auto self = std::static_pointer_cast<TaviScrollViewDelegate>(sharedSelf(this));
  // Only the chosen list keeps the page as its scroll delegate. A hidden list that still reported
  // its scrolling would move the header away from the visible list's position.
  feedsTableView()->setScrollViewDelegate(type == Feeds ? self : std::weak_ptr<TaviScrollViewDelegate>());
  followerTableView_->setScrollViewDelegate(type == Followers ? self : std::weak_ptr<TaviScrollViewDelegate>());
  fansTableView_->setScrollViewDelegate(type == Fans ? self : std::weak_ptr<TaviScrollViewDelegate>());
  // Relies on the tab types running without a gap from Feeds to Fans.
  for (int other = Feeds; other <= Fans; ++other) list(other)->setHidden(other != type);
  visibleType_ = type;
  // Done after the delegates are switched, so that any scroll report it causes comes from the list
  // now in charge of the header.
  resetContentOffsetOfScrollView(*list(type));
  // A grid is loaded when it is chosen with no users in it, so a user with no fans is asked about
  // again at each visit to that tab.
  if (type == Followers && followerTableView_->userList().isEmpty()) followerTableView_->refreshUsersList();
  if (type == Fans && fansTableView_->userList().isEmpty()) fansTableView_->refreshUsersList();
  setOtherWithType(type);
  view()->bringSubviewToFront(list(type));
  // The list was just raised above everything, so the header has to be raised after it.
  view()->bringSubviewToFront(headerView_.get());
}

void TaviUserCenterViewController::setOtherWithType(int type) {
  for (int tab = Feeds; tab <= Fans; ++tab) {
    const UIColor colour = tab == type ? VLPalette::Community::kLink : VLPalette::kSecondaryText;
    headerView_->number(tab)->setTextColor(colour);
    headerView_->tab(tab)->setTitleColor(colour, UIControlState::Normal);
  }
}

// Fits a newly shown list to the header's position, so the header does not jump at the first
// scroll. With a header 236 high and a strip of 50, travel is 186. If the header sits at -80, the
// list goes to offset 80.
void TaviUserCenterViewController::resetContentOffsetOfScrollView(UIScrollView& scrollView) {
  const double travel = headerView_->frame().height() - TaviUserCenterHeaderView::kMenuHeight;
  const double collapsed = -headerView_->frame().y();
  // With only the strip showing, any offset from 186 up already fits: a list left at 300 keeps its
  // place, while one at 40 is moved to 186.
  if (collapsed == travel && scrollView.contentOffset().y() >= collapsed) return;
  scrollView.setContentOffset({headerView_->frame().x(), collapsed});
}

void TaviUserCenterViewController::customScrollViewDidScroll(UIScrollView& scrollView, const CGPoint&) {
  scrollViewDidScrollWithScrollView(scrollView);
}

// Moves the header with the list until only the tab strip is left. With a height of 236, offset
// 100 puts it at -100, and offset 400 stops it at 50 - 236 = -186.
void TaviUserCenterViewController::scrollViewDidScrollWithScrollView(UIScrollView& scrollView) {
  const double height = headerView_->frame().height();
  const double travel = height - TaviUserCenterHeaderView::kMenuHeight;
  const double offset = scrollView.contentOffset().y();
  CGRect frame = headerView_->frame();
  // Pulling the list down past its top leaves the header where it is.
  if (offset < 0) return;
  frame.moveTop(offset < travel ? -offset : TaviUserCenterHeaderView::kMenuHeight - height);
  headerView_->setFrame(frame);
}

// Closes the gap left by ignored negative offsets: if a fast pull goes from offset 30 straight to
// -10, the header stays at -30 until the list comes to rest at 0 and this puts it back.
void TaviUserCenterViewController::customScrollViewDidEnd(UIScrollView& scrollView, const CGPoint&) {
  if (scrollView.contentOffset().y() != 0) return;
  CGRect frame = headerView_->frame();
  frame.moveTop(0);
  headerView_->setFrame(frame);
}

void TaviUserCenterViewController::onClickFoucus() {
  if (!user_) return;
  centreNetworkActivity(true);
  // The direction is fixed before the request, and the answer is handled by it, not by what
  // isFollow says at that later time.
  const bool follow = !user_->isFollow;
  // The answer keeps the page until it arrives.
  CommunityPeople::followUser(user_, follow, [self = sharedSelf(this), follow](const NSError& error) {
    centreNetworkActivity(false);
    self->followAnswered(follow, error);
  });
}

// Brings the fans grid and the header in line with the answer. The list is a reference into the
// grid, so each change to it is followed by reloadData.
void TaviUserCenterViewController::followAnswered(bool follow, const NSError& error) {
  QList<CommunityUserRef>& fans = fansTableView_->userList();
  const CommunityUserRef me = CommunitySession::sharedSession().loggedInUser();
  if (!error.isNull()) {
    // The follow already stands on the server, so the signed-in user belongs among the fans even
    // though the request failed. The error is still shown.
    if (CommunityError::is(error, CommunityErrorCode::AlreadyFollowed) && me && !containsUser(fans, me)) {
      fans.append(me);
      fansTableView_->reloadData();
    }
    TaviShowToast::showFetchResultTipWithError(error);
  } else {
    // The check for an existing entry keeps the signed-in user from appearing twice; without a
    // signed-in user the list stays as it is.
    if (me && follow && !containsUser(fans, me)) fans.append(me);
    if (me && !follow) fans.removeIf([&](const CommunityUserRef& u) { return u && u->uid == me->uid; });
    fansTableView_->reloadData();
    // Lets the own page, which may lie further down the navigation stack, update its following
    // grid.
    NotificationCenter::defaultCenter().postNotificationName(kTaviFollowUserSucceedNotification, user_.get(),
                                                             {{QStringLiteral("isFollow"), follow ? 1 : 0}});
  }
  refreshBaseInformationWithUserProfile(user_);
}

void TaviUserCenterViewController::refreshUserFollow(const Notification& notification) {
  // The object is cast unchecked, so posters must pass a CommunityUser. Its uid is then exchanged
  // for the shared record in the identity map; a user not found there is ignored.
  const auto* followed = static_cast<const CommunityUser*>(notification.object);
  const CommunityUserRef user = followed ? CommunityIdentityMap::existingUser(followed->uid) : nullptr;
  if (!user || !isOwnPage()) return;
  QList<CommunityUserRef>& following = followerTableView_->userList();
  if (notification.userInfo.value(QStringLiteral("isFollow")).toInt() == 1) {
    if (!containsUser(following, user)) following.append(user);
  } else {
    following.removeIf([&](const CommunityUserRef& u) { return u && u->uid == user->uid; });
  }
  // Rewrites the header from the session's user, because the user in the notification is the one
  // followed, not the owner of this page.
  refreshBaseInformationWithUserProfile(CommunitySession::sharedSession().loggedInUser());
  followerTableView_->reloadData();
}

void TaviUserCenterViewController::addNewFeedDataWhenFeedCreatSucceed(const Notification& notification) {
  const auto* posted = static_cast<const CommunityFeed*>(notification.object);
  // Exchanges the raw pointer for the shared record before it goes into the table; a post the
  // identity map does not know is left out.
  const CommunityFeedRef feed = posted ? CommunityIdentityMap::existingFeed(posted->feedId) : nullptr;
  if (feed && isOwnPage()) feedsTableView()->insertFeedStyleToDataArrayWithFeed(feed);
}

void TaviUserCenterViewController::deletedFeedSucceedAction() {
  const CommunityUserRef me = CommunitySession::sharedSession().loggedInUser();
  if (!isOwnPage() || !me) return;
  // A missing count is taken as 0 and the result never drops below it: 5 becomes 4, and 0 stays 0.
  // The change is made on the session's user, so it outlasts this page.
  me->feedCount = std::max(0, me->feedCount.value_or(0) - 1);
  headerView_->number(Feeds)->setText(countText(me->feedCount));
}

void TaviUserCenterViewController::customObjClickOnUser(UIView&, const CommunityUserRef& user) {
  const QString tapped = user ? user->uid : QString();
  // A tap on the user whose page this is would only stack the same page again.
  if (tapped == uid_) return;
  // The new page is pushed only when the login gate answers without an error, and not if this page
  // has gone by then.
  throughLoginGate(std::any(user), [weak = weakSelf(this), user](const NSError& error) {
    const auto self = weak.lock();
    if (self && error.isNull()) self->pushScreen(initWithUser(user));
  });
}

void TaviUserCenterViewController::onClickAlbum() {
  auto album = std::make_shared<TaviPhotoAlbumViewController>();
  album->setUser(user_);
  pushScreen(album);
}

void TaviUserCenterViewController::onClickTopic() {
  auto topics = std::make_shared<TaviTopicsTableViewController>();
  topics->setTitle(taviCommunityText(QStringLiteral("follow_topics"), QStringLiteral("关注话题")));
  topics->setFetchRequest(CommunityListRequest::followedTopics(user_ ? user_->uid : uid_, kFollowedTopicsPageSize));
  pushScreen(topics);
}

void TaviUserCenterViewController::userSpam() {
  showActionTableViewWithImageNameList({QStringLiteral("tv_spam")},
                                       {taviCommunityText(QStringLiteral("spam"), QStringLiteral("举报"))});
}

void TaviUserCenterViewController::showActionTableViewWithImageNameList(const QStringList& imageNames,
                                                                        const QStringList& titles) {
  if (!actionTableView_) {
    const CGRect bounds = view()->bounds();
    // Made once and reused. It starts just below the view's bottom edge, 15 points in from each
    // side.
    actionTableView_ = TaviActionStyleTableView::make(CGRect(15, bounds.height(), bounds.width() - 30, 90));
    // The row is not looked at, so whichever row is chosen reports the user; a second kind of row
    // would have to be told apart here.
    actionTableView_->setDidSelectedAtIndexPath([weak = weakSelf(this)](const QString&, const NSIndexPath&) {
      if (auto self = weak.lock()) self->reportUser();
    });
  }
  actionTableView_->setImageNameList(imageNames, titles);
  actionTableView_->showActionSheet();
}

void TaviUserCenterViewController::reportUser() {
  // The answer needs nothing from the page, so its message appears even after the page has closed.
  CommunityPeople::spamUser(user_, [](const NSError& error) { TaviShowToast::spamUser(error); });
}
