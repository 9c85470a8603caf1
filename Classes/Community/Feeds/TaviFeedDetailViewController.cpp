// The post detail's construction, navigation and life cycle.
#include "TaviFeedDetailViewController.h"

#include "TaviAddition.h"
#include "TaviBundleImage.h"
#include "TaviCommentTableViewCell.h"
#include "TaviCommunityText.h"
#include "TaviLayerFont.h"
#include "TaviOperationNotifications.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityIdentityMap.h"
#include "Other/TaviTools.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIBarButtonItem.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIWindow.h"

namespace {

// Creates the post detail screen from a post or from an id alone, builds its views and ties its
// observers to the time it is visible. Loading builds the table, navigation items and bottom bar,
// then the likers row and the requests, shows a post it already has and starts a refresh.
// Appearing adds the notification observers, places the bottom bar and may open the comment input;
// disappearing closes the input and drops the observers. The feed id has to be set before the view
// loads, since the requests are built from it.
const CGRect kBackButtonFrame(14, 0, 11, 19);

// Adds the icon first and the label last, an order buildMenuView relies on to find them again.
// With a width of 125 the icon runs from 32.5 to 50.5 and the label starts at 54.5, leaving a gap
// of 4. In a bar 40 high, the icon's top of 11 and height of 18 centre it.
std::shared_ptr<UIButton> menuButton(const CGRect& frame, const QString& imageName, const QString& title) {
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(frame);
  auto icon = std::make_shared<UIImageView>(CGRect(frame.width() / 2 - 30, 11, 18, 18));
  icon->setImage(taviBundleImage(imageName));
  icon->setContentMode(UIViewContentMode::ScaleAspectFit);
  button->addSubview(icon);
  auto label = std::make_shared<UILabel>(CGRect(frame.width() / 2 - 8, 0, 50, frame.height()));
  label->setText(title);
  label->setFont(taviLayerFont(VLFontScale::kBody));
  label->setTextColor(VLPalette::kSecondaryText);
  button->addSubview(label);
  return button;
}

}  // namespace

// A null post is accepted and leaves the id empty; the overload that takes an id uses this and
// fills it in afterwards.
std::shared_ptr<TaviFeedDetailViewController> TaviFeedDetailViewController::initWithFeed(const CommunityFeedRef& feed) {
  auto screen = std::make_shared<TaviFeedDetailViewController>();
  screen->feed_ = feed;
  if (feed) screen->feedId_ = feed->feedId;
  return screen;
}

// Opens the screen with no post object, so feed_ stays null until one is loaded, and code that
// runs before then has to allow for that.
std::shared_ptr<TaviFeedDetailViewController> TaviFeedDetailViewController::initWithFeed(const QString& feedId,
                                                                                         const QString& commentId,
                                                                                         const QJsonObject& viewExtra) {
  auto screen = initWithFeed(CommunityFeedRef());
  screen->feedId_ = feedId;
  screen->commentId_ = commentId;
  screen->viewExtra_ = viewExtra;
  return screen;
}

std::shared_ptr<TaviFeedDetailViewController> TaviFeedDetailViewController::initWithFeed(const CommunityFeedRef& feed,
                                                                                         qint32 showType) {
  auto screen = initWithFeed(feed);
  screen->setShowType(showType);
  return screen;
}

// The order matters: the views and requests must exist before refreshNewData uses them, and
// forwardBgView_ is made by buildMenuView before it is hidden at the end.
void TaviFeedDetailViewController::viewDidLoad() {
  TaviFeedTableViewController::viewDidLoad();
  buildTable();
  buildNavigationItems();
  buildMenuView();
  likeListView_ = TaviLikeListView::make(CGRect(0, 0, view()->bounds().width(), kLikersHeight));
  // The screen has several delegate bases, so the cast names the one meant here.
  likeListView_->setDelegate(std::static_pointer_cast<TaviClickActionDelegate>(sharedSelf(this)));
  makeRequests();
  // A post handed in shows at once, before the refresh answers. Opened by id, the screen has
  // nothing to show yet and skips this.
  if (feed_) reloadViewsWithFeed();
  refreshNewData({});
  forwardBgView_->setHidden(true);
}

void TaviFeedDetailViewController::buildTable() {
  auto table = feedsTableView();
  const CGRect bounds = view()->bounds();
  UITableView& plain = *table;
  // The qualified call runs UITableView's own setter even if the table's class overrides it. The
  // footer below is set in the same way.
  plain.UITableView::setTableHeaderView(nullptr);
  table->setBackgroundColor(UIColor::clearColor());
  refreshView_ = std::make_shared<TaviRefreshView>(CGRect(0, 0, bounds.width(), TaviTableView::kHeaderHeight),
                                                   table.get());
  refreshView_->setStartLocation(0);
  refreshView_->setRefreshDelegate(std::static_pointer_cast<TaviRefreshViewDelegate>(sharedSelf(this)));
  // Index 0 puts the refresh head behind the view's other children, while the foot view travels
  // inside the table's footer.
  view()->insertSubview(refreshView_->headView(), 0);
  auto footer = std::make_shared<UIView>(CGRect(0, 0, bounds.width(), TaviTableView::kFooterHeight));
  footer->addSubview(refreshView_->footView());
  plain.UITableView::setTableFooterView(footer);
  auto self = sharedSelf(this);
  // From here the screen itself supplies the rows and takes the scroll events that drive the
  // table.
  table->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
  table->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
  table->setFeedType(TaviFeedStyle::kFeedTypeDetail);
  table->registerClass<TaviCommentTableViewCell>(TaviCommentTableViewCell::kReuseIdentifier);
  // Leaves room for the bottom bar: a view 667 high gives the table 627.
  table->setFrame(CGRect(0, 0, bounds.width(), bounds.height() - kMenuHeight));
  creatLineInView(*table);
}

void TaviFeedDetailViewController::buildNavigationItems() {
  setTitleViewWithTitle(*this, taviCommunityText(QStringLiteral("Feed_Detail_Title"), QStringLiteral("正文内容")));
  auto back = UIButton::buttonWithType(UIButtonType::Custom);
  back->setContentMode(UIViewContentMode::ScaleAspectFit);
  back->setImage(UIImage::imageNamed(QStringLiteral("返回.png")), UIControlState::Normal);
  back->setFrame(kBackButtonFrame);
  tintImageToBar(*this, *back);
  // The button belongs to the screen through its navigation item, so the callback holds the screen
  // weakly to avoid a cycle. The right button does the same.
  back->addTarget(this, [weak = weakSelf(this)](UIControl&) {
    if (auto self = weak.lock()) self->popFeedDetail();
  }, UIControlEvents::TouchUpInside);
  navigationItem()->setLeftBarButtonItem(std::make_shared<UIBarButtonItem>(back));
  setRightButtonWithImageName(*this, QStringLiteral("tv_diandiandian"), [weak = weakSelf(this)] {
    if (auto self = weak.lock()) self->onClickHandlButton();
  });
}

// What the screen's interface file holds: the bottom bar with its like, forward and comment buttons.
void TaviFeedDetailViewController::buildMenuView() {
  const double width = view()->bounds().width();
  menuView_ = std::make_shared<UIView>(CGRect(0, view()->bounds().height() - kMenuHeight, width, kMenuHeight));
  menuView_->setBackgroundColor(VLPalette::Community::kToolbar);
  // Three equal buttons: a width of 375 puts them at 0, 125 and 250.
  const double third = width / 3;
  auto like = menuButton(CGRect(0, 0, third, kMenuHeight), QStringLiteral("tv_like"), QString());
  // Counted from the end, because menuButton adds the icon and then the label as the last two
  // subviews. Adding another subview there, or to this button before these lines, would make the
  // static casts pick the wrong views.
  likeImageView_ = std::static_pointer_cast<UIImageView>(like->subviews().at(like->subviews().size() - 2));
  likeStatusLabel_ = std::static_pointer_cast<UILabel>(like->subviews().back());
  auto forward = menuButton(CGRect(third, 0, third, kMenuHeight), QStringLiteral("tv_forward"),
                            taviCommunityText(QStringLiteral("forward"), QStringLiteral("转发")));
  forwardBgView_ = std::make_shared<UIView>(forward->bounds());
  forwardBgView_->setBackgroundColor(VLPalette::Community::kForwardBackground);
  // Inserted at index 0 so that the background lies behind the icon and the text.
  forward->insertSubview(forwardBgView_, 0);
  auto comment = menuButton(CGRect(2 * third, 0, third, kMenuHeight), QStringLiteral("tv_comment"),
                            taviCommunityText(QStringLiteral("comment"), QStringLiteral("评论")));
  auto weak = weakSelf(this);
  like->addTarget(this, [weak](UIControl&) { if (auto self = weak.lock()) self->didClickOnLike(); },
                  UIControlEvents::TouchUpInside);
  forward->addTarget(this, [weak](UIControl&) { if (auto self = weak.lock()) self->didClickOnForward(); },
                     UIControlEvents::TouchUpInside);
  comment->addTarget(this, [weak](UIControl&) { if (auto self = weak.lock()) self->didClikeObComment(); },
                     UIControlEvents::TouchUpInside);
  for (const auto& button : {like, forward, comment}) menuView_->addSubview(button);
  menuView_->addSubview(creatLineInView(*menuView_));
  view()->addSubview(menuView_);
  view()->bringSubviewToFront(menuView_.get());
  // Runs last because the like icon and label must exist by now. The post is null here when the
  // screen was opened by id.
  reloadLikeImageView(feed_);
}

// The three requests take feedId_ as it is now, so a later change of the id would not reach them.
// The extra data goes with the post's request alone.
void TaviFeedDetailViewController::makeRequests() {
  setFetchFeedsController(CommunityListRequest::oneFeed(feedId_, viewExtra_));
  fetchLikeRequest_ = CommunityListRequest::feedLikes(feedId_, kLikesCount);
  fecthCommentRequest_ =
      CommunityListRequest::feedComments(feedId_, CommunityListRequest::CommentOrder::Newest, kCommentsCount);
}

void TaviFeedDetailViewController::viewDidLayoutSubviews() {
  // The table keeps its own place (a refresh moves it down for a while); only the width follows the view.
  auto table = feedsTableView();
  // Layout can run before viewDidLoad has built the bar, and then there is nothing to place.
  if (!table || !menuView_) return;
  const CGRect bounds = view()->bounds();
  table->setFrame(CGRect(0, table->frame().y(), bounds.width(), bounds.height() - kMenuHeight));
  // Keeps the bar's y, which placeMenuView works out from the window; taking it from the view's
  // bounds here would undo that.
  menuView_->setFrame(CGRect(0, menuView_->frame().y(), bounds.width(), menuView_->frame().height()));
}

// Finds the bar's place from the window's height, less the bars above the view. With a window of
// 667, a status bar of 20, a navigation bar of 44 and a menu of 40, y becomes 563; with the
// navigation bar hidden it becomes 607. Without a key window the bar stays where it was.
void TaviFeedDetailViewController::placeMenuView() {
  auto window = UIWindow::keyWindow();
  auto navigation = navigationController();
  if (!window) return;
  double above = UIApplication::sharedApplication().statusBarFrame().height();
  if (navigation && !navigation->isNavigationBarHidden()) above += navigation->navigationBar()->frame().height();
  const double height = menuView_->frame().height();
  menuView_->setFrame(CGRect(0, window->bounds().height() - height - above, view()->bounds().width(), height));
  view()->bringSubviewToFront(menuView_.get());
}

void TaviFeedDetailViewController::viewWillAppear(bool animated) {
  TaviFeedTableViewController::viewWillAppear(animated);
  observeWhileVisible();
}

// Adds two subscriptions for each appearance. viewWillDisappear empties the list, so coming back
// does not make the handlers run twice.
void TaviFeedDetailViewController::observeWhileVisible() {
  auto& center = NotificationCenter::defaultCenter();
  auto weak = weakSelf(this);
  visibleSubscriptions_.push_back(
      center.addObserverForName(kNotificationPostFeedResultNotification, nullptr, [weak](const Notification&) {
        if (auto self = weak.lock()) self->postFeedCompleteSucceed();
      }));
  // No object filter is given, so deletions of other posts arrive too, and feedDeletedCompletion
  // sorts them out.
  visibleSubscriptions_.push_back(center.addObserverForName(
      kTaviFeedDeletedFinishNotification, nullptr, [weak](const Notification& notification) {
        if (auto self = weak.lock()) self->feedDeletedCompletion(notification);
      }));
}

void TaviFeedDetailViewController::viewDidAppear(bool animated) {
  TaviFeedTableViewController::viewDidAppear(animated);
  // Handles the case where the comments arrived before the view appeared. Clearing the flag first
  // keeps a later appearance from opening the bar again for the same load.
  if (isrefreshCommentFinish_ && showType_ == kShowWithCommentBar) {
    isrefreshCommentFinish_ = false;
    showCommentBarForType3(false);
  }
  // Done once the view has appeared, when the window and the navigation bar can be measured.
  placeMenuView();
  isViewDidAppear_ = true;
}

void TaviFeedDetailViewController::viewWillDisappear(bool animated) {
  TaviFeedTableViewController::viewWillDisappear(animated);
  if (commentEditView_) commentEditView_->dismissAllEditView();
  // Dropped so that returning to the screen does not open the input bar because of an earlier
  // load. isViewDidAppear_ is left as it is here.
  isrefreshCommentFinish_ = false;
  visibleSubscriptions_.clear();
}

void TaviFeedDetailViewController::popFeedDetail() { goBack(*this); }

void TaviFeedDetailViewController::showNetworkActivity(bool visible) {
  UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(visible);
}

// Fetches the post again after a post was published, whichever post that was, as the
// notification's content is not looked at.
void TaviFeedDetailViewController::postFeedCompleteSucceed() { fetchOnFeedFromServer({}); }

void TaviFeedDetailViewController::feedDeletedCompletion(const Notification& notification) {
  // A screen opened by id may not hold its post yet, so the identity map is asked for an existing
  // object with that id.
  const CommunityFeedRef shown = feed_ ? feed_ : CommunityIdentityMap::existingFeed(feedId_);
  // Compares addresses, not ids, so the sender must post the same object that this screen or the
  // identity map holds. With no known post the notification is ignored.
  if (!shown || notification.object != shown.get()) return;
  // Only one road leaves the screen: this pop (the deletion's own completion does not pop again).
  visibleSubscriptions_.clear();
  popFeedDetail();
}

void TaviFeedDetailViewController::showCommentBarForType3(bool scroll) {
  // Scrolling needs a measured post and at least one comment; otherwise just the bar opens.
  if (scroll && !reloadComments_.isEmpty() && feedStyle_) {
    // The end of the post and its likers row plus a margin of 10: a post of 200 with likers of 30
    // scrolls to 240.
    const double top = feedStyle_->totalHeight() + likeListView_->frame().height() + 10;
    feedsTableView()->setContentOffset(CGPoint(0, top), false);
  }
  // Null means that no comment is handed to the input bar.
  showCommentEditViewWithComment(nullptr);
}
