#pragma once
// What the comment and like notice lists share: the quote of the post a notice is about (its text cut to 300
// UTF-16 units without splitting a surrogate pair, or "该内容已被删除" for a deleted post, with its topic and
// mention check words), laid out once in the notices' font, and the text column's numbers.

#include "TaviMutiStyleTextView.h"

#include "Kits/CommunityFeed.h"
#include "UIKit/UIFont.h"

class TaviNoticeQuote {
public:
  static constexpr double kColumnX = 50;
  static constexpr double kColumnRightMargin = 10;
  static constexpr double kHeaderHeight = 40;
  static constexpr double kBottomMargin = 25;
  static constexpr CGPoint kFeedTextOrigin{2, 10};
  static constexpr int kCutLength = 300;
  static constexpr double kQuoteLineSpace = 3;

  TaviNoticeQuote() = delete;

  // "FZLanTingHei-L-GBK-M" of the size where installed, else the system font of the size.
  static UIFont font(double size);
  // The text shown for the post: empty without a post.
  static QString textOf(const CommunityFeedRef& feed);
  static QStringList checkWordsOf(const CommunityFeedRef& feed);
  // The first `units` UTF-16 units, one fewer where the cut would split a surrogate pair.
  static QString cutAtUnits(const QString& text, int units);
  // The quote laid out for a column of the width.
  static std::shared_ptr<TaviMutiStyleTextView> layOut(const CommunityFeedRef& feed, double columnWidth);
  // A creator's or replied user's name; empty without a user or name.
  static QString nameOf(const CommunityUserRef& user);
};
