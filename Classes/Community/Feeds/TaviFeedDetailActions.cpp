// The post detail's likes, favourites, forwarding and comments.
#include "TaviFeedDetailViewController.h"

#include "TaviBundleImage.h"
#include "TaviCommunityText.h"
#include "TaviNavigationController.h"
#include "TaviOperationNotifications.h"
#include "TaviShowToast.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityActions.h"
#include "Other/TaviCommunityRoutes.h"
#include "Other/TaviTools.h"
#include "Other/VLRoutes.h"
#include "UIKit/UIAlertAction.h"
#include "UIKit/UIAlertController.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

namespace {

// The single button carries an empty handler, so nothing follows the alert. A caller has to stop
// by itself after showing it, as sendCommentText does with its returns.
void showSorryAlert(UIViewController& screen, const QString& message) {
  auto alert = UIAlertController::alertControllerWithTitle(taviCommunityText(QStringLiteral("Sorry"), QStringLiteral("抱歉")),
                                                           message, UIAlertControllerStyle::Alert);
  alert->addAction(UIAlertAction::actionWithTitle(taviCommunityText(QStringLiteral("OK"), QStringLiteral("好")),
                                                  UIAlertActionStyle::Cancel, {}));
  screen.presentViewController(alert, true);
}

// The limit is put into the key as well as into the default, so a string table entry must be keyed
// by the finished sentence with its number. Changing the limit changes the key too.
QString lengthMessage() {
  const int limit = TaviShowToast::kCommentMaxLength;
  return taviCommunityText(QStringLiteral("Content must not exceed %1 characters").arg(limit),
                           QStringLiteral("评论内容不能超过%1个字符").arg(limit));
}

}  // namespace

// Lists only what this screen adds; everything else is decided by the base class. A newly handled
// operation needs its case here unless the base already answers it.
bool TaviFeedDetailViewController::answers(TaviClickAction action) const {
  switch (action) {
    case TaviClickAction::ClickOnCopy:
    case TaviClickAction::ClickOnFavouratesFeed:
    case TaviClickAction::ClikeOnMoreButton:
    case TaviClickAction::ClickOnLikeComment:
      return true;
    default:
      return TaviFeedTableViewController::answers(action);
  }
}

// The label names what the next tap will do, so a liked post reads "取消". Without a post the
// not-liked picture and "点赞" show.
void TaviFeedDetailViewController::reloadLikeImageView(const CommunityFeedRef& feed) {
  const bool liked = feed && feed->liked;
  likeImageView_->setImage(taviBundleImage(liked ? QStringLiteral("tv_like+") : QStringLiteral("tv_like")));
  likeStatusLabel_->setText(liked ? taviCommunityText(QStringLiteral("cancel"), QStringLiteral("取消"))
                                  : taviCommunityText(QStringLiteral("like"), QStringLiteral("点赞")));
}

void TaviFeedDetailViewController::didClickOnLike() {
  if (feed_) customObjClickOnLikeFeed(*view(), feed_);
}

void TaviFeedDetailViewController::customObjClickOnLikeFeed(UIView&, const CommunityFeedRef& feed) {
  if (commentEditView_) commentEditView_->dismissAllEditView();
  // A post whose status is above 1 takes no like, though the tap has already closed the comment
  // editor by then.
  if (!feed || feed->status > 1) return;
  // The like goes on whatever the gate reports: the kit itself refuses it without a login.
  throughLoginGate(std::any(), [weak = weakSelf(this), feed](const NSError&) {
    // The new state is worked out when the gate answers, not at the tap, so a like that changed
    // during login is toggled from its current value.
    CommunityActions::likeFeed(feed, !feed->liked, [weak, feed](const CommunityFeedRef&, const NSError& error) {
      // Shown before the screen is looked up, so the user still learns of a failure after leaving
      // it.
      if (!error.isNull()) TaviShowToast::showFetchResultTipWithError(error);
      auto self = weak.lock();
      if (!self) return;
      // The likers load on their own time with no completion; the like picture is redrawn at once
      // from feed_, without waiting for them.
      self->refreshFeedsLike(feed->feedId, {});
      self->reloadLikeImageView(self->feed_);
      NotificationCenter::defaultCenter().postNotificationName(kTaviLikeOperationFinishNotification, feed.get());
    });
  });
}

void TaviFeedDetailViewController::customObjClickOnFavouratesFeed(UIView&, const CommunityFeedRef& feed) {
  if (!feed) return;
  // Fixed before the gate, so the request and the message about its failure speak of the same wish
  // even if the record's flag changes in between.
  const bool wish = !feed->isFavourite;
  throughLoginGate(std::any(), [weak = weakSelf(this), feed, wish](const NSError&) {
    CommunityActions::favouriteFeed(feed, wish, [weak, wish](const NSError& error) {
      TaviShowToast::favouriteFeedFail(error, wish);
      auto self = weak.lock();
      if (!self) return;
      NotificationCenter::defaultCenter().postNotificationName(kTaviFavouratesFeedOperationFinishNotification,
                                                               self->feed_.get());
      self->reloadViewsWithFeed();
    });
  });
}

void TaviFeedDetailViewController::didClickOnForward() {
  if (!feed_) return;
  // The strong reference keeps the screen alive until the gate answers, since the editor is
  // presented from it. The post is read from feed_ at that moment, and any gate error stops the
  // forwarding.
  throughLoginGate(std::any(feed_), [self = sharedSelf(this)](const NSError& error) {
    if (error.isNull()) TaviNavigationController::presentRoute(*self, TaviForwardEditRoute{self->feed_});
  });
}

void TaviFeedDetailViewController::customObjClickOnFeedText(UIView&, const CommunityFeedRef&) {
  if (commentEditView_) commentEditView_->dismissAllEditView();
}

// Passing no comment makes this a comment on the post itself: showCommentEditViewWithComment then
// clears the reply user.
void TaviFeedDetailViewController::didClikeObComment() {
  if (commentEditView_) commentEditView_->dismissAllEditView();
  throughLoginGate(std::any(), [self = sharedSelf(this)](const NSError& error) {
    if (error.isNull()) self->showCommentEditViewWithComment(nullptr);
  });
}

void TaviFeedDetailViewController::showCommentEditViewWithComment(const CommunityCommentRef& comment) {
  // One editor is made on first use and kept. Its handler holds the screen weakly because the
  // screen owns the editor; a strong capture would keep both alive for good.
  if (!commentEditView_) {
    commentEditView_ = TaviCommentEditView::initWithSuperView(view());
    commentEditView_->setSendCommentHandler([weak = weakSelf(this)](const QString& text) {
      if (auto self = weak.lock()) self->sendCommentText(text);
    });
  }
  // The reply branch leaves replyUserId_ alone: the block set in commentCell fills it when a row
  // is tapped. Only the plain branch clears it, so an earlier reply target can't leak into a
  // comment on the post.
  if (comment) {
    commentEditView_->presentReplyView(comment);
  } else {
    replyUserId_.clear();
    commentEditView_->presentEditView();
  }
  // The request to open with the bar is used up by the first opening; otherwise commentsAnswered
  // would bring the bar up again after each reload.
  if (showType_ == kShowWithCommentBar) showType_ = kShowPlain;
}

void TaviFeedDetailViewController::sendCommentText(const QString& text) {
  if (text.isEmpty()) {
    showSorryAlert(*this, taviCommunityText(QStringLiteral("Empty_Text"), QStringLiteral("内容不能为空")));
    return;
  }
  // The length is the one TaviTools counts, not text.size(). A text of exactly kCommentMaxLength
  // passes; one more is refused.
  if (TaviTools::getStringLengthWithString(text) > TaviShowToast::kCommentMaxLength) {
    showSorryAlert(*this, lengthMessage());
    return;
  }
  postComment(text);
}

void TaviFeedDetailViewController::postComment(const QString& text) {
  if (!feed_) return;
  // Both the id and the selected comment are needed for a reply. selectedComment_ may still hold
  // an old row after the id was cleared, and then the text goes out with no reply user.
  const CommunityUserRef replyUser =
      !replyUserId_.isEmpty() && selectedComment_ ? selectedComment_->creator : CommunityUserRef();
  // Holds the screen strongly until the answer, so that commentPosted can put the typed text back
  // if sending fails.
  CommunityActions::commentFeed(feed_, text, replyUser,
                                [self = sharedSelf(this), text](const CommunityCommentRef&, const NSError& error) {
                                  self->commentPosted(text, error);
                                });
}

void TaviFeedDetailViewController::commentPosted(const QString& text, const NSError& error) {
  if (error.isNull()) {
    refreshFeedsComments(feedId_, {});
    NotificationCenter::defaultCenter().postNotificationName(kTaviCommentOperationFinishNotification, feed_.get());
    return;
  }
  TaviShowToast::showFetchResultTipWithError(error);
  // Other failures leave the comments as they are, so the text can return to the editor at once.
  if (error.code() != kCommentNoLongerExists) {
    reopenBarWith(text);
    return;
  }
  // The comment replied to is gone: the screen loads again, then the text comes back as a comment on the post.
  refreshNewData([weak = weakSelf(this), text](const NSError&) {
    if (auto self = weak.lock()) self->reopenBarWith(text);
  });
}

// Clearing the reply user first means that the text, when sent again, is a comment on the post
// rather than a reply.
void TaviFeedDetailViewController::reopenBarWith(const QString& text) {
  replyUserId_.clear();
  if (commentEditView_) commentEditView_->presentEditViewWithText(text);
}

void TaviFeedDetailViewController::customObjClickOnLikeComment(UIView& customObj, const CommunityCommentRef& comment) {
  if (!comment) return;
  // Kept weakly, as the table may drop the row before the answer comes. shared_from_this needs a
  // view that is already owned by a shared_ptr.
  std::weak_ptr<UIView> row = std::static_pointer_cast<UIView>(customObj.shared_from_this());
  throughLoginGate(std::any(), [self = sharedSelf(this), comment, row](const NSError&) {
    CommunityActions::likeComment(comment, !comment->liked,
                                  [self, row](const CommunityCommentRef&, const NSError& error) {
                                    self->commentLikeAnswered(row, error);
                                  });
  });
}

// A comment that is gone reloads the whole screen, as its row must disappear. Otherwise just the
// row is redrawn; its index path is looked up now because rows may have moved since the tap, and a
// row no longer in the table is skipped.
void TaviFeedDetailViewController::commentLikeAnswered(const std::weak_ptr<UIView>& row, const NSError& error) {
  if (error.code() == kCommentNoLongerExists) {
    TaviShowToast::showFetchResultTipWithError(error);
    refreshNewData({});
    return;
  }
  auto cell = std::dynamic_pointer_cast<UITableViewCell>(row.lock());
  if (!cell) return;
  if (auto indexPath = feedsTableView()->indexPathForCell(cell.get())) feedsTableView()->reloadRowAtIndex(*indexPath);
}
