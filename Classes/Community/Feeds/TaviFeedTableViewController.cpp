/*
 * Runs a screen with one post table, a floating edit button and the answers to taps inside the
 * rows. viewDidLoad builds the button and the table and then loads through fetchFeedsController_;
 * if that is not set by then, nothing is loaded at that point. The button sits in the key window
 * instead of the screen's view, so appearing and disappearing must add and remove it. Taps end in
 * a pushed or presented screen, a like request or the share panel; several pass a login step
 * first, and their callbacks hold the screen weakly or not at all.
 */
#include "TaviFeedTableViewController.h"

#include "TaviAction.h"
#include "TaviAddition.h"
#include "TaviBundleImage.h"
#include "TaviNavigationController.h"
#include "TaviFeedDetailViewController.h"
#include "TaviNearbyFeedViewController.h"
#include "TaviOperationNotifications.h"
#include "TaviShowToast.h"
#include "TaviTopicFeedViewController.h"
#include "TaviWebViewController.h"
#include "VLFeedDetailViewController.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityActions.h"
#include "Other/TaviCommunityRoutes.h"
#include "Other/VLRoutes.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIWindow.h"

namespace {

// May be null; callers then fall back on the view or the main screen, or do not add the button.
std::shared_ptr<UIWindow> keyWindow() { return UIApplication::sharedApplication().keyWindow(); }

}  // namespace

// May be called before the view loads: the request is kept, and the refresh methods hand it to the
// table later.
void TaviFeedTableViewController::setFetchFeedsController(std::shared_ptr<CommunityListRequest> request) {
  fetchFeedsController_ = std::move(request);
  if (feedsTableView_) feedsTableView_->setFetchRequest(fetchFeedsController_);
}

void TaviFeedTableViewController::viewDidLoad() {
  TaviViewController::viewDidLoad();
  setEdgesForExtendedLayout(UIRectEdge::None);
  buildEditButton();
  setBackButtonWithImage(*this);
  setTitleViewWithTitle(*this, title());
  buildFeedsTableView();
  // The table must exist by now, as both refresh methods need it. With isShowLocalData_ the
  // table's loadAllData runs, otherwise only a refresh from the server.
  if (isShowLocalData_) {
    refreshAllData();
  } else {
    refreshDataFromServer({});
  }
}

void TaviFeedTableViewController::buildEditButton() {
  editButton_->setFrame(CGRect(0, 0, kEditButtonSize, kEditButtonSize));
  editButton_->setImage(taviBundleImage(QStringLiteral("new")), UIControlState::Normal);
  editButton_->setImage(taviBundleImage(QStringLiteral("new+")), UIControlState::Selected);
  // The screen holds the button and the button holds this handler, so a strong pointer here would
  // keep the screen alive in a cycle.
  editButton_->addTarget(this, [weak = weakSelf(this)](UIControl&) {
    if (auto self = weak.lock()) self->onClickEdit();
  }, UIControlEvents::TouchUpInside);
  editButton_->setHidden(true);
  placeEditButton();
  if (auto window = keyWindow()) window->addSubview(editButton_);
}

// The horizontal place comes from the view, the vertical one from the window, which is the
// button's parent and may be taller than the view.
void TaviFeedTableViewController::placeEditButton() {
  auto window = keyWindow();
  const double windowHeight = window ? window->frame().height() : view()->frame().height();
  editButton_->setCenter(CGPoint(view()->frame().width() - kEditButtonInset, windowHeight - kEditButtonInset));
}

void TaviFeedTableViewController::buildFeedsTableView() {
  const CGRect bounds = view()->bounds();
  // The frame starts kHeaderHeight above the view and is taller by as much, so its bottom still
  // meets the view's bottom: for a header of 60 and a view of 500, -60 + 560 = 500.
  feedsTableView_ = TaviTableView::create<TaviFeedTableView>(
      CGRect(0, -TaviTableView::kHeaderHeight, bounds.width(), bounds.height() + TaviTableView::kHeaderHeight));
  feedsTableView_->setClickActionDelegate(std::static_pointer_cast<TaviClickActionDelegate>(sharedSelf(this)));
  view()->addSubview(feedsTableView_);
}

void TaviFeedTableViewController::viewWillAppear(bool animated) {
  TaviViewController::viewWillAppear(animated);
  // Placed again, because the window or the view's width may differ from what viewDidLoad found.
  placeEditButton();
  if (auto window = keyWindow()) window->addSubview(editButton_);
}

void TaviFeedTableViewController::viewWillDisappear(bool animated) {
  TaviViewController::viewWillDisappear(animated);
  // The window stays when this screen goes, so the button would otherwise remain over the next
  // one.
  editButton_->removeFromSuperview();
  if (shareView_) shareView_->dismiss();
}

void TaviFeedTableViewController::viewDidLayoutSubviews() {
  TaviViewController::viewDidLayoutSubviews();
  if (!feedsTableView_) return;
  const CGRect bounds = view()->bounds();
  // A refresh moves the list down for a while; its place at rest sets the height.
  const double top = feedsTableView_->refreshController()->startLocation();
  // The present y is kept so that a running refresh is not disturbed. With a rest position of -60
  // and a view of 500 the height is 500 + 60 = 560, which reaches the view's bottom at rest.
  feedsTableView_->setFrame(
      CGRect(0, feedsTableView_->frame().y(), bounds.width(), bounds.height() - top));
}

void TaviFeedTableViewController::refreshAllData() {
  if (!fetchFeedsController_ || !feedsTableView_) return;
  feedsTableView_->setFetchRequest(fetchFeedsController_);
  feedsTableView_->loadAllData({}, {});
}

void TaviFeedTableViewController::refreshDataFromServer(ServerBlock completion) {
  if (!fetchFeedsController_) return;
  UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(true);
  if (!feedsTableView_) return;
  feedsTableView_->setFetchRequest(fetchFeedsController_);
  feedsTableView_->refreshNewDataFromServer(
      [completion = std::move(completion)](const CommunityList& list, bool, const NSError& error) {
        // The indicator goes off before the completion runs, on success and on error alike.
        UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(false);
        if (completion) completion(list, error);
      });
}

// Hands the login error on unfiltered, so each caller decides what a failed login stops.
void TaviFeedTableViewController::throughLoginGate(const std::any& object,
                                                   std::function<void(const NSError& error)> then) {
  TaviAction::action()->performActionAfterLogin(
      object, sharedSelf(this),
      [then = std::move(then)](const std::any&, const NSError& error) { then(error); });
}

void TaviFeedTableViewController::pushScreen(const std::shared_ptr<UIViewController>& screen) {
  if (auto navigation = navigationController()) navigation->pushViewController(screen, true);
}

void TaviFeedTableViewController::onClickEdit() {
  throughLoginGate(std::any(), [weak = weakSelf(this)](const NSError& error) {
    auto self = weak.lock();
    if (self && error.isNull()) TaviNavigationController::presentRoute(*self, TaviPostEditRoute{});
  });
}

// Says yes to the actions that have a customObj method below; a new one needs its case here, or
// default answers false for it.
bool TaviFeedTableViewController::answers(TaviClickAction action) const {
  switch (action) {
    case TaviClickAction::ClickOnUser:
    case TaviClickAction::ClickOnTopic:
    case TaviClickAction::ClickOnFeedText:
    case TaviClickAction::ClickOnOriginFeedText:
    case TaviClickAction::ClickOnURL:
    case TaviClickAction::ClickOnLocationText:
    case TaviClickAction::ClickOnLikeFeed:
    case TaviClickAction::ClickOnForward:
    case TaviClickAction::ClickOnComment:
    case TaviClickAction::ClickOnImageView:
    case TaviClickAction::ClickOnShare:
      return true;
    default:
      return false;
  }
}

void TaviFeedTableViewController::customObjClickOnUser(UIView&, const CommunityUserRef& user) {
  throughLoginGate(std::any(user), [weak = weakSelf(this), user](const NSError& error) {
    auto self = weak.lock();
    if (self && error.isNull() && user) VLRoutes::push(*self, TaviUserCenterRoute{user});
  });
}

void TaviFeedTableViewController::customObjClickOnTopic(UIView&, const CommunityTopicRef& topic) {
  if (topic) pushScreen(TaviTopicFeedViewController::initWithTopic(topic));
}

void TaviFeedTableViewController::customObjClickOnFeedText(UIView&, const CommunityFeedRef& feed) {
  if (feed) pushScreen(VLFeedDetailViewController::initWithFeed(feed, true));
}

void TaviFeedTableViewController::customObjClickOnOriginFeedText(UIView&, const CommunityFeedRef& originFeed) {
  if (originFeed)
    pushScreen(TaviFeedDetailViewController::initWithFeed(originFeed, TaviFeedDetailViewController::kShowOriginFeed));
}

void TaviFeedTableViewController::customObjClickOnURL(UIView&, const QString& url) {
  pushScreen(TaviWebViewController::initWithUrl(url));
}

void TaviFeedTableViewController::customObjClickOnLocationText(UIView&, const CommunityFeedRef& feed) {
  if (!feed || feed->status > 1) return;
  std::optional<CommunityLocation> place = feed->location;
  // The post's own place wins; a forward without one uses its origin's.
  if (!place && feed->originFeed) place = feed->originFeed->location;
  if (!place) return;
  CommunityLocation location;
  // Rounded to float: near 121 degrees the steps are about 0.0000076 degrees, less than a metre on
  // the ground.
  location.latitude = float(place->latitude);
  location.longitude = float(place->longitude);
  throughLoginGate(std::any(), [weak = weakSelf(this), location, name = place->name](const NSError&) {
    if (auto self = weak.lock()) self->pushScreen(TaviNearbyFeedViewController::initWithLocation(location, name));
  });
}

void TaviFeedTableViewController::customObjClickOnLikeFeed(UIView&, const CommunityFeedRef& feed) {
  if (!feed) return;
  // Fixed before the login step, so the request asks for what the tap meant even if liked changes
  // meanwhile.
  const bool wish = !feed->liked;
  throughLoginGate(std::any(), [feed, wish](const NSError&) {
    CommunityActions::likeFeed(feed, wish, [feed](const CommunityFeedRef&, const NSError& error) {
      if (!error.isNull()) TaviShowToast::showFetchResultTipWithError(error);
      // Posted after a failure too, so the post tables rebuild their layouts from the record in
      // either case. The captured feed keeps the sent pointer valid.
      NotificationCenter::defaultCenter().postNotificationName(kTaviLikeOperationFinishNotification, feed.get());
    });
  });
}

void TaviFeedTableViewController::customObjClickOnForward(UIView&, const CommunityFeedRef& feed) {
  if (!feed) return;
  throughLoginGate(std::any(feed), [weak = weakSelf(this), feed](const NSError& error) {
    auto self = weak.lock();
    if (self && error.isNull()) TaviNavigationController::presentRoute(*self, TaviForwardEditRoute{feed});
  });
}

// Opens the same screen as a tap on the text, but only after a login without error; the tapped
// comment itself is not used.
void TaviFeedTableViewController::customObjClickOnComment(UIView&, const CommunityCommentRef&,
                                                          const CommunityFeedRef& feed) {
  if (!feed) return;
  throughLoginGate(std::any(), [weak = weakSelf(this), feed](const NSError& error) {
    auto self = weak.lock();
    if (self && error.isNull()) self->pushScreen(VLFeedDetailViewController::initWithFeed(feed, true));
  });
}

void TaviFeedTableViewController::customObjClickOnImageView(UIView&, UIImageView&, PresentBlock complitionBlock) {
  // A tapped picture opens its viewer, as users expect.
  if (complitionBlock) complitionBlock(*this);
}

void TaviFeedTableViewController::customObjClickOnShare(UIView&, const CommunityFeedRef& feed) {
  auto window = keyWindow();
  const CGRect screen = window ? window->bounds() : UIScreen::mainScreen().bounds();
  // The panel is created just below the lower edge, outside the visible area. The member keeps it
  // so that viewWillDisappear can dismiss it.
  shareView_ = TaviShareCollectionView::create(
      CGRect(0, screen.height(), screen.width(), TaviShareCollectionView::kPanelHeight));
  shareView_->setFeed(feed);
  // Weak, because this screen holds the panel.
  shareView_->setShareViewController(weakSelf(this));
  shareView_->shareViewShow();
}
