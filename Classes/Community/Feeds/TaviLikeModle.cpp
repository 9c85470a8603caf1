/*
 * Turns a like record into the ready-to-draw values of its notice row, so the row needs no
 * measuring later. The factory fixes the column geometry first, then resetWithLike fills in texts,
 * quote and height.
 */
#include "TaviLikeModle.h"

#include "TaviNoticeQuote.h"

#include "Other/TaviRelativeTimeString.h"
#include "Foundation/OutsideText.h"

std::shared_ptr<TaviLikeModle> TaviLikeModle::likeModelWithLike(const CommunityLikeRef& like, float viewWidth) {
  auto model = std::make_shared<TaviLikeModle>();
  model->subViewsOriginX_ = TaviNoticeQuote::kColumnX;
  model->subViewWidth_ = viewWidth - TaviNoticeQuote::kColumnX - TaviNoticeQuote::kColumnRightMargin;
  model->feedTextOrigin_ = TaviNoticeQuote::kFeedTextOrigin;
  model->resetWithLike(like);
  return model;
}

void TaviLikeModle::resetWithLike(const CommunityLikeRef& like) {
  like_ = like;
  // A null like leaves the texts, quote and height as they were.
  if (!like) return;
  timeString_ = TaviRelativeTimeString(like->create_time);
  nameString_ = QStringLiteral("%1 赞了你").arg(OutsideText::isolated(TaviNoticeQuote::nameOf(like->creator)));
  feedStyleView_ = TaviNoticeQuote::layOut(like->feed, subViewWidth_);
  // feedHeight reads the quote, which must therefore be laid out first.
  totalHeight_ = feedHeight() + TaviNoticeQuote::kHeaderHeight + TaviNoticeQuote::kBottomMargin;
}
