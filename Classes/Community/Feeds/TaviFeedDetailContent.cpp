// The post detail's table (post row with the likers row, comment rows, the comment header) and the loading of
// post, likers and comments.
#include "TaviFeedDetailViewController.h"

#include "TaviCommentTableViewCell.h"
#include "TaviCommunityText.h"
#include "TaviFeedTableView.h"
#include "TaviFeedsTableViewCell.h"
#include "TaviLayerFont.h"
#include "TaviShowToast.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"
#include "Other/TaviTools.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/NSIndexPath.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UILabel.h"
#include "Foundation/OutsideText.h"

#include <algorithm>

namespace {

const QString kTaviRemoteNotificationReceivedNotification =
    QStringLiteral("kTaviRemoteNotificationReceivedNotification");
constexpr double kHairlineHeight = 0.3;
constexpr double kPostRowGap = 10;
constexpr double kPostRowBottom = 6;
// Added once to the measured text height in commentTextLayout; kCommentRowExtra comes on top of it
// in heightForRowAtIndexPath.
constexpr double kCommentTextExtra = 2 + 20;
constexpr double kCommentRowExtra = 12 + 16;
constexpr double kCommentLineSpace = 2;
constexpr quint64 kCommentRunType = 2;
constexpr double kHeaderTop = 50;
constexpr double kCountLeft = 15;
constexpr double kHeaderCountWidth = 80;
constexpr double kForwardRightInset = 95;

std::shared_ptr<UILabel> countLabel(const CGRect& frame, const QString& text, const QColor& colour) {
  auto label = std::make_shared<UILabel>(frame);
  label->setText(text);
  label->setFont(taviLayerFont(VLFontScale::kBody));
  label->setTextColor(colour);
  return label;
}

}  // namespace

// ---- Table

qint64 TaviFeedDetailViewController::numberOfRowsInSection(UITableView&, qint64 section) {
  // The post's row exists even before the post is loaded; feedCell then hides its content.
  return section == 0 ? 1 : reloadComments_.size();
}

std::shared_ptr<UITableViewCell> TaviFeedDetailViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                     const NSIndexPath& indexPath) {
  return indexPath.section() == 0 ? feedCell(tableView, indexPath) : commentCell(tableView, indexPath);
}

std::shared_ptr<UITableViewCell> TaviFeedDetailViewController::feedCell(UITableView& tableView,
                                                                        const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<TaviFeedsTableViewCell>(
      tableView.dequeueReusableCellWithIdentifier(TaviFeedsTableViewCell::kReuseIdentifier, indexPath));
  // The table must get some cell, so a failed dequeue or cast yields a bare one.
  if (!cell) return std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, QString());
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setDelegate(feedsTableView()->clickActionDelegate());
  // Until the post is known (opened by id) the row stays empty.
  if (feedStyle_) cell->reloadFeedWithfeedStyle(feedStyle_, &tableView, indexPath);
  // Set on each fill in both directions, because a reused cell may still be hidden from the time
  // before the post arrived.
  cell->contentView()->setHidden(!feedStyle_);
  // There is a single likers view for the screen. It moves into whichever cell now shows the post,
  // and the check avoids adding it again to the cell it is already in.
  if (likeListView_->superview() != cell->contentView().get()) cell->contentView()->addSubview(likeListView_);
  cell->bottomMenuBgView()->setHidden(true);
  return cell;
}

std::shared_ptr<UITableViewCell> TaviFeedDetailViewController::commentCell(UITableView& tableView,
                                                                           const NSIndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(TaviCommentTableViewCell::kReuseIdentifier, indexPath);
  auto row = std::dynamic_pointer_cast<TaviCommentTableViewCell>(cell);
  if (!row) return cell;
  row->setSelectionStyle(UITableViewCellSelectionStyle::None);
  const qint64 index = indexPath.row();
  // Both lists are checked since the row needs the comment and its layout together. An index
  // beyond either fills the row with nothing, matching the height of 0 given for it.
  const bool known = index < reloadComments_.size() && index < commentStyleViewArray_.size();
  row->reloadWithComment(known ? reloadComments_.at(index) : nullptr,
                         known ? commentStyleViewArray_.at(index) : nullptr);
  // Remembers whom the next reply goes to. selectedComment_ and replyUserId_ are set together
  // because postComment reads both; a comment without a creator leaves the id empty, so the text
  // is sent as a plain comment. The screen is held weakly, as the row outlives this call inside
  // the screen's own table.
  row->setClickOnCommentContent([weak = weakSelf(this)](const CommunityCommentRef& comment) {
    auto self = weak.lock();
    if (!self) return;
    self->selectedComment_ = comment;
    self->replyUserId_ = comment && comment->creator ? comment->creator->uid : QString();
  });
  row->setDelegate(std::static_pointer_cast<TaviClickActionDelegate>(sharedSelf(this)));
  return cell;
}

std::optional<CGFloat> TaviFeedDetailViewController::heightForRowAtIndexPath(UITableView&,
                                                                             const NSIndexPath& indexPath) {
  if (indexPath.section() == 0) {
    // The likers view's frame is read here, so reloadViewsWithFeed has to set it before the table
    // asks. A post of 200 with no likers gives 200 + 10 + 6 + 0 = 216; the gap is counted whether
    // or not there are likers.
    const float post = float(feedStyle_ ? feedStyle_->totalHeight() : 0) + float(kPostRowGap) + float(kPostRowBottom);
    return post + likeListView_->frame().height();
  }
  const qint64 index = indexPath.row();
  if (index >= reloadComments_.size() || index >= commentStyleViewArray_.size()) return 0;
  // The stored height already includes kCommentTextExtra. Text measured at 40 is stored as 62, and
  // the row becomes 62 + 28 = 90.
  return commentStyleViewArray_.at(index)->totalHeight() + kCommentRowExtra;
}

std::shared_ptr<UIView> TaviFeedDetailViewController::viewForHeaderInSection(UITableView&, qint64 section) {
  return section == 0 ? nullptr : getTableControlView();
}

std::optional<CGFloat> TaviFeedDetailViewController::heightForHeaderInSection(UITableView&, qint64 section) {
  return section == 0 ? 0 : kHeaderHeight;
}

// Built anew on each request, so the counts are those of feed_ at that moment. A changed count
// shows only after the table reloads.
std::shared_ptr<UIView> TaviFeedDetailViewController::getTableControlView() {
  const double width = view()->bounds().width();
  auto header = std::make_shared<UIView>(CGRect(0, kHeaderTop, width, kHeaderHeight));
  header->setBackgroundColor(Qt::white);
  const QString comments = QString::number(feed_ ? feed_->commentsCount : 0);
  const QString forwards = QString::number(feed_ ? feed_->forwardCount : 0);
  header->addSubview(countLabel(CGRect(kCountLeft, 0, kHeaderCountWidth, kHeaderHeight),
                                QStringLiteral("评论(%1)").arg(comments), VLPalette::kSecondaryText));
  // On a view 375 wide the label starts at 280 and ends at 360, which leaves the same 15 at the
  // right as kCountLeft leaves at the left. Right alignment keeps that edge fixed as the number
  // grows.
  auto forward = countLabel(CGRect(width - kForwardRightInset, 0, kHeaderCountWidth, kHeaderHeight),
                            QStringLiteral("转发(%1)").arg(forwards), VLPalette::kPlaceholder);
  forward->setTextAlignment(NSTextAlignment::Right);
  header->addSubview(forward);
  auto line = creatLineInView(*header);
  // creatLineInView places the line at the top of its target; here it is moved to the header's
  // lower edge.
  line->setFrame(CGRect(0, kHeaderHeight - kHairlineHeight, width, kHairlineHeight));
  return header;
}

std::shared_ptr<UIView> TaviFeedDetailViewController::creatLineInView(UIView& target) {
  auto line = std::make_shared<UIView>(CGRect(0, 0, view()->bounds().width(), kHairlineHeight));
  line->setBackgroundColor(VLPalette::Community::kHairline);
  target.addSubview(line);
  return line;
}

// ---- Layouts

std::shared_ptr<TaviMutiStyleTextView> TaviFeedDetailViewController::commentTextLayout(const CommunityComment& comment,
                                                                                      double width) {
  QString text;
  QStringList checkWords;
  // A reply gets a prefix in front of its content: to a user named Ana, "hi" reads 回复@Ana：hi. The
  // word to look for is the bare "@Ana", without what isolated() may put around it.
  if (comment.replyUser) {
    const QString mention = QStringLiteral("@") + comment.replyUser->name;
    text = QStringLiteral("回复") + OutsideText::isolated(mention) + QStringLiteral("：");
    checkWords = {mention};
  }
  text += comment.content;
  auto layout = TaviMutiStyleTextView::rectDictionaryWithSize(
      CGSize(width, TaviMutiStyleTextView::kUnlimitedHeight), TaviFeedStyle::textFont(), text, kCommentLineSpace,
      kCommentRunType, checkWords);
  // The extra is stored in the layout itself, so it must be added exactly once per layout;
  // heightForRowAtIndexPath relies on it being there.
  layout->setTotalHeight(float(layout->totalHeight() + kCommentTextExtra));
  return layout;
}

// Rebuilds both lists in one pass, skipping null comments in both, so that index i means the same
// comment in each. Anything that changes the comments should go through here, or rows would show
// another comment's text and height. Layouts are measured for the view's present width and need
// rebuilding if that changes.
void TaviFeedDetailViewController::reloadCommentTableViewArrWithComments(const QList<CommunityCommentRef>& comments) {
  const double width = view()->bounds().width() - kCommentTextInset;
  QList<std::shared_ptr<TaviMutiStyleTextView>> layouts;
  QList<CommunityCommentRef> shown;
  for (const CommunityCommentRef& comment : comments) {
    if (!comment) continue;
    layouts.append(commentTextLayout(*comment, width));
    shown.append(comment);
  }
  commentStyleViewArray_ = layouts;
  reloadComments_ = shown;
}

// The order matters. The post's style gives the height under which the likers are placed, the
// likers' frame enters the first row's height, and only then may the table reload. Without a post
// the previous style stays, or none, which counts as height 0.
void TaviFeedDetailViewController::reloadViewsWithFeed() {
  const double width = view()->bounds().width();
  if (feed_) feedStyle_ = TaviFeedStyle::feedStyleWithFeed(feed_, float(width), TaviFeedStyle::kFeedTypeDetail);
  const double postHeight = feedStyle_ ? feedStyle_->totalHeight() : 0;
  const bool hasLikes = !likeListView_->likeList().isEmpty();
  // An empty likers view collapses to height 0 and drops its gap, so it adds nothing to the row.
  likeListView_->setFrame(hasLikes ? CGRect(0, postHeight + kPostRowGap, width, kLikersHeight)
                                   : CGRect(0, postHeight, width, 0));
  likeListView_->setHidden(!hasLikes);
  auto table = feedsTableView();
  table->reloadData();
  // Forces the layout now, so that the content size read below belongs to the reloaded rows.
  table->layoutIfNeeded();
  // With a post of 300, no likers and a table 600 high, least is 300 + 0 + 10 + 600 = 910. Content
  // of 700 is stretched to 910, which leaves 310 to scroll: the post and its gap. The footer is
  // hidden in that case, as it would sit in the stretched space.
  const double least = postHeight + likeListView_->frame().height() + kPostRowGap + table->frame().height();
  const bool hasComments = !reloadComments_.isEmpty();
  if (table->contentSize().height() < least && hasComments) {
    // The post can always scroll up out of sight once there are comments.
    table->setContentSize(CGSize(table->contentSize().width(), least));
    refreshView_->footView()->setHidden(true);
  } else {
    refreshView_->footView()->setHidden(!hasComments);
  }
}

// ---- Loading

void TaviFeedDetailViewController::refreshNewData(StepCompletion completion) {
  auto weak = weakSelf(this);
  fetchOnFeedFromServer([weak, completion](const NSError& error) {
    auto self = weak.lock();
    if (!self || !error.isNull()) {
      if (completion) completion(error);
      return;
    }
    NotificationCenter::defaultCenter().postNotificationName(kTaviRemoteNotificationReceivedNotification);
    self->reloadLikeImageView(self->feed_);
    self->refreshFeedsLike(self->feedId_, [weak, completion](const NSError&) {
      auto again = weak.lock();
      if (!again) return;
      again->refreshFeedsComments(again->feedId_, [completion](const NSError&) {
        if (completion) completion(NSError());
      });
    });
  });
}

void TaviFeedDetailViewController::fetchOnFeedFromServer(StepCompletion completion) {
  auto request = fetchFeedsController();
  if (!request) return;
  showNetworkActivity(true);
  request->fetchFirstPage([weak = weakSelf(this), completion](const CommunityList& list, bool, const NSError& error) {
    // Switched off before the screen is looked up, so the indicator also ends when the screen has
    // gone.
    showNetworkActivity(false);
    auto self = weak.lock();
    if (!error.isNull()) {
      TaviShowToast::showFetchResultTipWithError(error);
    } else if (self) {
      const QList<CommunityFeedRef> feeds = communityRecordsOf<CommunityFeedRef>(list);
      // An empty answer keeps the post already shown. Otherwise feed_ becomes a new record, and
      // the style must be rebuilt from it.
      if (!feeds.isEmpty() && feeds.first()) {
        self->feed_ = feeds.first();
        self->reloadViewsWithFeed();
      }
    }
    if (completion) completion(error);
  });
}

// The likers go in first, because reloadViewsWithFeed decides the view's height by whether its
// list is empty.
void TaviFeedDetailViewController::fillLikers(const QList<CommunityLikeRef>& likes) {
  likeListView_->reloadViewsWithfeed(feed_, likes);
  reloadViewsWithFeed();
}

void TaviFeedDetailViewController::showStoredLikes(const StepCompletion& then) {
  // The kit's stored answer is older than what shows: reading it again would put its records back.
  if (!likeListView_->likeList().isEmpty()) return then(NSError());
  // The stored answer only bridges the wait. Whether it is empty or failed, the continuation runs
  // with no error, so the network load follows in any case while the screen lives.
  fetchLikeRequest_->fetchStoredResult([weak = weakSelf(this), then](const CommunityList& list, const NSError&) {
    auto self = weak.lock();
    if (!self) return;
    const QList<CommunityLikeRef> stored = communityRecordsOf<CommunityLikeRef>(list);
    if (!stored.isEmpty()) self->fillLikers(stored);
    then(NSError());
  });
}

// Shows the stored likers if none are showing, then loads the first page. fetchLikeRequest_
// decides whose likers are read, not the id argument.
void TaviFeedDetailViewController::refreshFeedsLike(const QString&, StepCompletion completion) {
  auto weak = weakSelf(this);
  showStoredLikes([weak, completion](const NSError&) {
    auto self = weak.lock();
    if (!self) return;
    showNetworkActivity(true);
    self->fetchLikeRequest_->fetchFirstPage([weak, completion](const CommunityList& list, bool, const NSError& error) {
      showNetworkActivity(false);
      auto self = weak.lock();
      if (!error.isNull()) TaviShowToast::showFetchResultTipWithError(error);
      if (self) {
        // A failed load keeps the likers that are showing; the views are still laid out again
        // below, since the like state of the post may have changed.
        if (error.isNull()) self->likeListView_->reloadViewsWithfeed(self->feed_, communityRecordsOf<CommunityLikeRef>(list));
        self->reloadViewsWithFeed();
      }
      if (completion) completion(error);
    });
  });
}

void TaviFeedDetailViewController::showStoredComments(const StepCompletion& then) {
  // Comments already on the screen are newer than the stored ones or the same, so the store is
  // read only for an empty list.
  if (!reloadComments_.isEmpty()) return then(NSError());
  fecthCommentRequest_->fetchStoredResult([weak = weakSelf(this), then](const CommunityList& list, const NSError&) {
    auto self = weak.lock();
    if (!self) return;
    const QList<CommunityCommentRef> stored = communityRecordsOf<CommunityCommentRef>(list);
    if (!stored.isEmpty()) {
      self->reloadCommentTableViewArrWithComments(stored);
      // Reloading the rows is enough for this interim list; the full layout follows in
      // commentsAnswered once the first page arrives.
      self->feedsTableView()->reloadData();
    }
    then(NSError());
  });
}

// Works like refreshFeedsLike, with fecthCommentRequest_ deciding which comments are read. The
// screen takes in the page before the completion runs, so a caller finds the rows already updated.
void TaviFeedDetailViewController::refreshFeedsComments(const QString&, StepCompletion completion) {
  auto weak = weakSelf(this);
  showStoredComments([weak, completion](const NSError&) {
    auto self = weak.lock();
    if (!self) return;
    showNetworkActivity(true);
    self->fecthCommentRequest_->fetchFirstPage(
        [weak, completion](const CommunityList& list, bool hasNextPage, const NSError& error) {
          showNetworkActivity(false);
          if (auto self = weak.lock()) self->commentsAnswered(list, hasNextPage, error);
          if (completion) completion(error);
        });
  });
}

// A first page replaces all comments, including further pages loaded earlier. After an error the
// old rows stay, but the next-page flag and the finished flag are still updated.
void TaviFeedDetailViewController::commentsAnswered(const CommunityList& list, bool hasNextPage, const NSError& error) {
  isHaveNextPage_ = hasNextPage;
  isrefreshCommentFinish_ = true;
  if (!error.isNull()) {
    TaviShowToast::showFetchResultTipWithError(error);
  } else {
    reloadCommentTableViewArrWithComments(communityRecordsOf<CommunityCommentRef>(list));
    reloadViewsWithFeed();
  }
  // The bar opens here only if the view has already appeared; isrefreshCommentFinish_ records that
  // the comments have answered.
  if (isViewDidAppear_ && showType_ == kShowWithCommentBar) showCommentBarForType3(true);
  // Comes last because reloadViewsWithFeed sets the footer's visibility too.
  if (reloadComments_.isEmpty()) refreshView_->footView()->hidenVews();
}

void TaviFeedDetailViewController::loadNextCommentPage(FinishHandler handler) {
  // The page keeps the screen until it arrives.
  fecthCommentRequest_->fetchNextPage(
      [self = sharedSelf(this), handler](const CommunityList& list, bool hasNextPage, const NSError& error) {
        self->isHaveNextPage_ = hasNextPage;
        if (error.isNull()) {
          // The old comments and the new page are joined and laid out together, which keeps both
          // lists in step; every earlier layout is measured again.
          QList<CommunityCommentRef> all = self->reloadComments_;
          all.append(communityRecordsOf<CommunityCommentRef>(list));
          self->reloadCommentTableViewArrWithComments(all);
          // The count can only rise: 45 loaded against a count of 30 gives 45, against 50 it stays
          // 50. It is set before the reload because the header reads it then.
          if (self->feed_) self->feed_->commentsCount = std::max<int>(self->feed_->commentsCount, int(all.size()));
          self->feedsTableView()->reloadData();
        }
        if (handler) handler(error);
      });
}

void TaviFeedDetailViewController::refreshData(TaviRefreshView&, FinishHandler loadingFinishHandler) {
  refreshNewData([loadingFinishHandler](const NSError& error) {
    if (loadingFinishHandler) loadingFinishHandler(error);
  });
}

// The handler may be empty; loadNextCommentPage checks it before calling.
void TaviFeedDetailViewController::loadMoreData(TaviRefreshView&, FinishHandler loadingFinishHandler) {
  loadNextCommentPage(std::move(loadingFinishHandler));
}

void TaviFeedDetailViewController::scrollViewDidScroll(UIScrollView& scrollView) {
  // Any scrolling closes the editor, including scrolling started by code.
  if (commentEditView_) commentEditView_->dismissAllEditView();
  // The pull-down head shows only at the top or when pulled beyond it, so it doesn't appear behind
  // scrolled content.
  refreshView_->headView()->setHidden(scrollView.contentOffset().y() > 0);
  refreshView_->refreshScrollViewDidScroll(scrollView, isHaveNextPage_);
}

// Passes on the same next-page flag as scrollViewDidScroll, so both stages of a pull agree on
// whether there is more to load.
void TaviFeedDetailViewController::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
  refreshView_->refreshScrollViewDidEndDragging(scrollView, isHaveNextPage_);
}
