/*
 * Keeps three notice pages side by side and lets the title control's current page decide which one
 * is in view. Taps and swipes both change that page first and then call transitionViews, which
 * prepares the page and has slidePages move all three. The unread dots follow a record shared with
 * the session: a table's load handler zeroes one count, and refreshNoticeItemViews turns the
 * remaining counts into dots. Replies go from a row through openReplyBar to postComment, which
 * reloads the comment list or brings the typed text back.
 */
#include "TaviNoticeSystemViewController.h"

#include "TaviCommentControlView.h"
#include "TaviPageControlView.h"

#include "Community/Feeds/TaviBundleImage.h"
#include "Community/Feeds/TaviCommentEditView.h"
#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviFeedDetailViewController.h"
#include "Community/Feeds/TaviFeedsTableViewCell.h"
#include "Community/Feeds/TaviOperationNotifications.h"
#include "Community/Feeds/TaviShowToast.h"
#include "Community/Feeds/TaviSysCommentTableView.h"
#include "Community/Feeds/TaviSysLikeTableView.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunitySession.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UISwipeGestureRecognizer.h"
#include "UIKit/UIViewAnimation.h"

namespace {

// Three titles share these 200 points, about 67 each.
const CGRect kNoticeTitleFrame(0, 0, 200, 28);

// Only x changes. The like page starts above the top edge and is taller than the others, so its y
// and size must survive a slide.
void moveNoticePage(UIView& view, double x) {
  const CGRect frame = view.frame();
  view.setFrame(CGRect(x, frame.y(), frame.width(), frame.height()));
}

}  // namespace

// The base runs first, since the steps below work on its view and feed table. unread_ holds the
// address of the session's record, not a copy, so a count cleared here is cleared for the session
// too.
void TaviNoticeSystemViewController::viewDidLoad() {
  TaviFeedTableViewController::viewDidLoad();
  setEdgesForExtendedLayout(UIRectEdge::None);
  // Read before the title control is built, so that its first dots already show the counts.
  unread_ = &CommunitySession::sharedSession().unreadRecord();
  buildTitleControl();
  clearCountAfterServerLoads(*feedsTableView(), &CommunityUnreadRecord::mentions);
  buildCommentView();
  buildLikeView();
  addSwipes();
}

// The titles create the three items, and the calls after that rely on them: setCurrentPage takes a
// page only when its item exists, and the pictures go into the same items.
void TaviNoticeSystemViewController::buildTitleControl() {
  titlePageControl_ = TaviPageControlView::initWithFrame(
      kNoticeTitleFrame,
      {taviCommunityText(QStringLiteral("@Me"), QStringLiteral("@我")),
       taviCommunityText(QStringLiteral("comment"), QStringLiteral("评论")),
       taviCommunityText(QStringLiteral("like"), QStringLiteral("点赞"))},
      kMentionsPage);
  titlePageControl_->setCurrentPage(kMentionsPage);
  titlePageControl_->setSelectedColor(Qt::white);
  titlePageControl_->setUnselectedColor(Qt::black);
  const QStringList pictures = {QStringLiteral("left_frame"), QStringLiteral("midle_frame"),
                                QStringLiteral("right_item")};
  QList<std::shared_ptr<UIImage>> images;
  for (const QString& name : pictures) images.append(taviBundleImage(name));
  // Three pictures meet three existing items, so no item is made or dropped; each one gets its
  // picture in addition to its title.
  titlePageControl_->setItemImages(images);
  // The index is ignored because the control has already made the tapped item current, and
  // transitionViews reads it from there. The capture is weak because this controller owns the
  // control, and a strong one would keep both alive for good.
  titlePageControl_->setDidSelectedAtIndexBlock([weak = weakSelf(this)](qint64) {
    if (auto self = weak.lock()) self->transitionViews();
  });
  titlePageControl_->reloadPages();
  navigationItem()->setTitleView(titlePageControl_);
  refreshNoticeItemViews();
}

void TaviNoticeSystemViewController::buildCommentView() {
  const CGRect bounds = view()->bounds();
  // Starts one full width to the right, out of sight until slidePages brings it to x 0.
  commentView_ = std::make_shared<TaviCommentControlView>(CGRect(bounds.width(), 0, bounds.width(), bounds.height()));
  commentView_->setDelegate(std::static_pointer_cast<TaviClickActionDelegate>(sharedSelf(this)));
  view()->addSubview(commentView_);
  clearCountAfterServerLoads(*commentView_->commentReplyTableView(), &CommunityUnreadRecord::comments);
}

void TaviNoticeSystemViewController::buildLikeView() {
  const CGRect bounds = view()->bounds();
  // The top kHeaderHeight points lie above the view's upper edge. The height grows by the same
  // amount, so the bottom still meets the bottom of the view.
  likeView_ = TaviTableView::create<TaviSysLikeTableView>(
      CGRect(bounds.width(), -TaviTableView::kHeaderHeight, bounds.width(),
             bounds.height() + TaviTableView::kHeaderHeight),
      UITableViewStyle::Plain);
  likeView_->setCellActionDelegate(std::static_pointer_cast<TaviClickActionDelegate>(sharedSelf(this)));
  view()->addSubview(likeView_);
  clearCountAfterServerLoads(*likeView_, &CommunityUnreadRecord::likes);
}

// Each direction has its own recognizer, so a handler knows which way the swipe went without
// asking. A swipe to the left leads to the next page, one to the right to the previous page.
void TaviNoticeSystemViewController::addSwipes() {
  auto left = std::make_shared<UISwipeGestureRecognizer>([weak = weakSelf(this)](UIGestureRecognizer& recognizer) {
    if (auto self = weak.lock()) self->swipToLeftDirection(recognizer);
  });
  left->setDirection(UISwipeGestureRecognizerDirection::Left);
  view()->addGestureRecognizer(left);
  auto right = std::make_shared<UISwipeGestureRecognizer>([weak = weakSelf(this)](UIGestureRecognizer& recognizer) {
    if (auto self = weak.lock()) self->swipToRightDirection(recognizer);
  });
  right->setDirection(UISwipeGestureRecognizerDirection::Right);
  view()->addGestureRecognizer(right);
}

// The pointer to member picks the count to clear, so one handler serves the mention, comment and
// like tables alike.
void TaviNoticeSystemViewController::clearCountAfterServerLoads(TaviTableView& table,
                                                                int CommunityUnreadRecord::*count) {
  // The handler runs for first pages only (the first load and every pull-down), never for later pages.
  table.setLoadSeverDataCompletionHandler(
      [weak = weakSelf(this), count](const CommunityList&, bool, const NSError& error) {
        auto self = weak.lock();
        // After a failed load the count stays, and with it the dot, because the user has not
        // received the new entries.
        if (!self || !error.isNull()) return;
        if (self->unread_) self->unread_->*count = 0;
        self->refreshNoticeItemViews();
      });
}

void TaviNoticeSystemViewController::viewWillAppear(bool animated) {
  TaviFeedTableViewController::viewWillAppear(animated);
  // The subscription is held only between appearing and disappearing, so the handler does not run
  // for a screen that is covered or popped.
  unreadRefreshSubscription_ = NotificationCenter::defaultCenter().addObserverForName(
      kTaviUnreadNotificationRefreshNotification, nullptr, [weak = weakSelf(this)](const Notification&) {
        if (auto self = weak.lock()) self->refreshNoticeItemViews();
      });
}

void TaviNoticeSystemViewController::viewWillDisappear(bool animated) {
  TaviFeedTableViewController::viewWillDisappear(animated);
  unreadRefreshSubscription_.reset();
}

// Callable before the view has loaded, when there is no title control yet. Counts of 2 mentions, 0
// comments and 1 like give the notices 0 and 2, so the first and last items get a dot.
void TaviNoticeSystemViewController::refreshNoticeItemViews() {
  if (!titlePageControl_) return;
  QList<qint64> notices;
  if (unread_ && unread_->mentions > 0) notices.append(kMentionsPage);
  if (unread_ && unread_->comments > 0) notices.append(kCommentsPage);
  if (unread_ && unread_->likes > 0) notices.append(kLikesPage);
  titlePageControl_->setIndexesOfNotices(notices);
  titlePageControl_->reloadPages();
}

void TaviNoticeSystemViewController::swipToLeftDirection(UIGestureRecognizer&) {
  const qint64 page = titlePageControl_->currentPage();
  // Pages 0 and 1 move on to 1 and 2; on the like page, the last one, the swipe does nothing.
  // setCurrentPage does not call the control's tap block, so the transition has to be started
  // here.
  if (page > kCommentsPage) return;
  titlePageControl_->setCurrentPage(page + 1);
  transitionViews();
}

void TaviNoticeSystemViewController::swipToRightDirection(UIGestureRecognizer&) {
  const qint64 page = titlePageControl_->currentPage();
  // Page 2 goes back to 1 and 1 to 0; the mentions page has nothing before it.
  if (page <= kMentionsPage) return;
  titlePageControl_->setCurrentPage(page - 1);
  transitionViews();
}

// The target is unhidden before the slide, because the end of an earlier slide may have hidden it.
// An unknown page returns without moving anything.
void TaviNoticeSystemViewController::transitionViews() {
  const qint64 page = titlePageControl_->currentPage();
  switch (page) {
    case kMentionsPage:
      feedsTableView()->setHidden(false);
      break;
    case kCommentsPage:
      // The comment page is asked for its data each time it is shown, whereas the like page below
      // loads only while its list is empty.
      commentView_->fecthAllCommentCommentData();
      commentView_->setHidden(false);
      break;
    case kLikesPage:
      if (likeView_->likeModles().isEmpty()) likeView_->loadAllData({}, {});
      likeView_->setHidden(false);
      break;
    default:
      return;
  }
  slidePages(page);
}

// Pages before the chosen one go to the left, those after it to the right. At a width of 320, page
// 1 puts mentions at -320, comments at 0 and likes at 320. The blocks hold the pages themselves,
// so they don't need the controller to outlive the animation.
void TaviNoticeSystemViewController::slidePages(qint64 page) {
  const double width = view()->bounds().width();
  const std::shared_ptr<UIView> pages[] = {feedsTableView(), commentView_, likeView_};
  UIViewAnimation::animateWithDuration(
      kSlideSeconds, 0, UIViewAnimationOptions::CurveEaseIn,
      [pages, page, width] {
        for (qint64 i = 0; i < 3; ++i) moveNoticePage(*pages[i], i < page ? -width : i == page ? 0 : width);
      },
      [pages, page](bool) {
        for (qint64 i = 0; i < 3; ++i)
          if (i != page) pages[i]->setHidden(true);
      });
}

void TaviNoticeSystemViewController::customObjClickOnComment(UIView& customObj, const CommunityCommentRef& comment,
                                                             const CommunityFeedRef& feed) {
  // Feed rows and comment rows report through this same method; only the sender's type tells them
  // apart.
  if (!dynamic_cast<TaviFeedsTableViewCell*>(&customObj)) {
    openReplyBar(comment, feed);
    return;
  }
  if (!feed) return;
  throughLoginGate(std::any(), [weak = weakSelf(this), feed](const NSError& error) {
    auto self = weak.lock();
    if (self && error.isNull())
      self->pushScreen(TaviFeedDetailViewController::initWithFeed(feed, TaviFeedDetailViewController::kShowWithCommentBar));
  });
}

// One bar is made at the first reply and reused. The send handler is replaced before each showing,
// so the text goes to the comment tapped last and not to an earlier one.
void TaviNoticeSystemViewController::openReplyBar(const CommunityCommentRef& comment, const CommunityFeedRef& feed) {
  if (!commentEditView_) commentEditView_ = TaviCommentEditView::initWithSuperView(view());
  commentEditView_->setSendCommentHandler([weak = weakSelf(this), comment, feed](const QString& text) {
    if (auto self = weak.lock()) self->postComment(text, comment, feed);
  });
  commentEditView_->presentReplyView(comment);
}

void TaviNoticeSystemViewController::postComment(const QString& text, const CommunityCommentRef& comment,
                                                 const CommunityFeedRef& feed) {
  if (!feed) return;
  // Without a comment there is no user to answer, and the text is sent as a plain comment on the
  // post.
  const CommunityUserRef replyUser = comment ? comment->creator : nullptr;
  CommunityActions::commentFeed(
      feed, text, replyUser, [weak = weakSelf(this), text, comment, feed](const CommunityCommentRef&, const NSError& error) {
        auto self = weak.lock();
        if (!error.isNull()) {
          // The toast appears even when the screen has gone; only reopening the bar needs the
          // controller.
          TaviShowToast::showFetchResultTipWithError(error);
          // What was typed is not lost: the bar opens again for the same comment with it.
          if (self && self->commentEditView_) self->commentEditView_->presentReplyViewWithText(comment, text);
          return;
        }
        // The list reloads only while the screen lives, but the notification goes out either way,
        // so other observers learn of the comment.
        if (self) self->commentView_->refreshCommentData();
        NotificationCenter::defaultCenter().postNotificationName(kTaviCommentOperationFinishNotification, feed.get());
      });
}
