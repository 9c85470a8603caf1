#pragma once
// The precomputed row of one comment notice: the creator's name, the relative time, the comment text ("回复@name："
// before the content when it answers a user, whose "@name" is then its one mention) laid out for the text column
// less the reply delta, the quote of its post, and the row height 40 + comment + quote + 25. Made once per
// comment when its answer arrives; rows only read it. A user without a name shows an empty name.

#include "TaviMutiStyleTextView.h"

#include "Kits/CommunityComment.h"

class TaviCommentModle {
public:
  static constexpr quint64 kCommentRunType = 2;
  static constexpr double kCommentLineSpace = 2;

  static std::shared_ptr<TaviCommentModle> commentModelWithComment(const CommunityCommentRef& comment, float viewWidth,
                                                                   float commentTextViewDelta);
  void resetWithComment(const CommunityCommentRef& comment);

  // The comment text and its check words as laid out (empty without content).
  static QString commentTextOf(const CommunityComment& comment);
  static QStringList commentCheckWordsOf(const CommunityComment& comment);

  QString nameString() const { return nameString_; }
  QString timeString() const { return timeString_; }
  float subViewsOriginX() const { return subViewsOriginX_; }
  float subViewWidth() const { return subViewWidth_; }
  float totalHeight() const { return totalHeight_; }
  CGPoint feedTextOrigin() const { return feedTextOrigin_; }
  float commentTextViewDelta() const { return commentTextViewDelta_; }
  std::shared_ptr<TaviMutiStyleTextView> commentTextView() const { return commentTextView_; }
  std::shared_ptr<TaviMutiStyleTextView> feedStyleView() const { return feedStyleView_; }
  CommunityCommentRef comment() const { return comment_; }
  // Heights of the two texts (0 for none).
  double commentHeight() const { return commentTextView_ ? commentTextView_->totalHeight() : 0; }
  double feedHeight() const { return feedStyleView_ ? feedStyleView_->totalHeight() : 0; }

private:
  QString nameString_;
  QString timeString_;
  float subViewsOriginX_ = 0;
  float subViewWidth_ = 0;
  float totalHeight_ = 0;
  CGPoint feedTextOrigin_;
  float commentTextViewDelta_ = 0;
  std::shared_ptr<TaviMutiStyleTextView> commentTextView_;
  std::shared_ptr<TaviMutiStyleTextView> feedStyleView_;
  CommunityCommentRef comment_;
};
