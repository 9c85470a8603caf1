#pragma once
// What the two message box rows share: the portrait, name and time at the top left, and the grey quote box with
// "@%@:%@" (the logged-in user's nickname, the post's text) in at most two lines, "@" and the nickname in yellow.
// Missing texts are empty, never "(null)". The rows build these views once and lay them out at each fill.

#include "TaviImageView.h"

#include "Kits/CommunityFeed.h"
#include "Kits/CommunityUser.h"
#include "UIKit/UILabel.h"

#include <memory>

class VLMessageRowLayout {
public:
  static constexpr double kPortraitLeft = 10;
  static constexpr double kLineSpacing = 5;

  VLMessageRowLayout() = delete;

  static std::shared_ptr<TaviImageView> makePortrait();
  static std::shared_ptr<UILabel> makeNameLabel();
  static std::shared_ptr<UILabel> makeTimeLabel(const UILabel& name);
  static std::shared_ptr<UIView> makeQuoteBox(double top);
  static std::shared_ptr<UILabel> makeQuoteLabel(const UIView& box);

  // The creator's portrait (the "240" picture, the "male" placeholder) and name ("匿名用户" without one).
  static void fillUser(TaviImageView& portrait, const CommunityUserRef& user);
  static QString nameOf(const CommunityUserRef& user);
  // Fills the quote of the post, sizes label and box (label height + 20) and places the box at `top`.
  static void fillQuote(UIView& box, UILabel& label, const CommunityFeedRef& feed, double top);
  // The label's height for its text in its width, unbounded or within its number of lines.
  static double fittedHeight(const UILabel& label);
};
