/*
 * Lays out one comment row ahead of display: the factory fixes the column measures, then
 * resetWithComment turns the comment into strings, text layouts and a total height. The reply
 * prefix and the check words come from the same helper, so the two agree on the name.
 */
#include "TaviCommentModle.h"

#include "TaviNoticeQuote.h"

#include "Kits/CommunityUser.h"
#include "Other/TaviRelativeTimeString.h"
#include "Other/VLFontScale.h"
#include "Foundation/OutsideText.h"

std::shared_ptr<TaviCommentModle> TaviCommentModle::commentModelWithComment(const CommunityCommentRef& comment,
                                                                            float viewWidth,
                                                                            float commentTextViewDelta) {
  auto model = std::make_shared<TaviCommentModle>();
  model->subViewsOriginX_ = TaviNoticeQuote::kColumnX;
  model->subViewWidth_ = viewWidth - TaviNoticeQuote::kColumnX - TaviNoticeQuote::kColumnRightMargin;
  model->feedTextOrigin_ = TaviNoticeQuote::kFeedTextOrigin;
  model->commentTextViewDelta_ = commentTextViewDelta;
  // Comes last, because the layouts use the column width and the delta set above.
  model->resetWithComment(comment);
  return model;
}

QString TaviCommentModle::commentTextOf(const CommunityComment& comment) {
  // Without content there is no text at all, not even the reply prefix.
  if (comment.content.isEmpty()) return {};
  QString text;
  if (comment.replyUser)
    text = QStringLiteral("回复") + OutsideText::isolated(commentCheckWordsOf(comment).front()) + QStringLiteral("：");
  return text + comment.content;
}

QStringList TaviCommentModle::commentCheckWordsOf(const CommunityComment& comment) {
  if (!comment.replyUser) return {};
  return {u'@' + TaviNoticeQuote::nameOf(comment.replyUser)};
}

void TaviCommentModle::resetWithComment(const CommunityCommentRef& comment) {
  comment_ = comment;
  if (!comment) return;
  timeString_ = TaviRelativeTimeString(comment->create_time);
  nameString_ = TaviNoticeQuote::nameOf(comment->creator);
  // Dropped first so that a comment without content keeps no earlier layout and counts 0 in the
  // height below.
  commentTextView_.reset();
  if (!comment->content.isEmpty()) {
    static const UIFont commentFont = TaviNoticeQuote::font(VLFontScale::kBody);
    commentTextView_ = TaviMutiStyleTextView::rectDictionaryWithSize(
        CGSize(subViewWidth_ - commentTextViewDelta_, TaviMutiStyleTextView::kUnlimitedHeight), commentFont,
        commentTextOf(*comment), kCommentLineSpace, kCommentRunType, commentCheckWordsOf(*comment));
  }
  feedStyleView_ = TaviNoticeQuote::layOut(comment->feed, subViewWidth_);
  // With a comment 36 high and no quote the row is 40 + 36 + 0 + 25 = 101.
  totalHeight_ = TaviNoticeQuote::kHeaderHeight + commentHeight() + feedHeight() + TaviNoticeQuote::kBottomMargin;
}
