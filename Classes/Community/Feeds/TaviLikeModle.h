#pragma once
// The precomputed row of one like notice: "%@ 赞了你" with the liker's name (empty without one), the relative time,
// the quote of the liked post and the row height quote + 40 + 25. Made once per like when its answer arrives.

#include "TaviMutiStyleTextView.h"

#include "Kits/CommunityLike.h"

class TaviLikeModle {
public:
  static std::shared_ptr<TaviLikeModle> likeModelWithLike(const CommunityLikeRef& like, float viewWidth);
  void resetWithLike(const CommunityLikeRef& like);

  QString nameString() const { return nameString_; }
  QString timeString() const { return timeString_; }
  float subViewsOriginX() const { return subViewsOriginX_; }
  float subViewWidth() const { return subViewWidth_; }
  float totalHeight() const { return totalHeight_; }
  CGPoint feedTextOrigin() const { return feedTextOrigin_; }
  std::shared_ptr<TaviMutiStyleTextView> feedStyleView() const { return feedStyleView_; }
  CommunityLikeRef like() const { return like_; }
  double feedHeight() const { return feedStyleView_ ? feedStyleView_->totalHeight() : 0; }

private:
  QString nameString_;
  QString timeString_;
  float subViewsOriginX_ = 0;
  float subViewWidth_ = 0;
  float totalHeight_ = 0;
  CGPoint feedTextOrigin_;
  std::shared_ptr<TaviMutiStyleTextView> feedStyleView_;
  CommunityLikeRef like_;
};
