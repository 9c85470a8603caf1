/*
 * Lays out an icon over a caption in thirds of the tile's height and passes a tap to the stored
 * block with the tile's index.
 */
#include "TaviCollectionViewCell.h"

#include "TaviNoticeQuote.h"

#include "Other/TaviTools.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UITapGestureRecognizer.h"

TaviCollectionViewCell::TaviCollectionViewCell(const CGRect& frame) : UICollectionViewCell(frame) {
  contentView()->setBackgroundColor(Qt::white);
  titleLabel_->setFont(TaviNoticeQuote::font(VLFontScale::kBody));
  titleLabel_->setTextAlignment(NSTextAlignment::Center);
  titleLabel_->setTextColor(VLPalette::kSecondaryText);
  contentView()->addSubview(portrait_);
  contentView()->addSubview(titleLabel_);
  addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { didSelectedAtIndex(); }));
  layoutSubviews();
}

void TaviCollectionViewCell::layoutSubviews() {
  UICollectionViewCell::layoutSubviews();
  const double w = bounds().width();
  const double h = bounds().height();
  const double e = h / 3;
  // For a height of 90, e is 30, the icon runs from 10 to 40, 50 remain below it, and the label
  // starts at 50 + 10 - 3 = 57 and ends at 87.
  const double iconTop = (h - 2 * e) / 2 - 5;
  portrait_->setFrame(CGRect((w - e) / 2, iconTop, e, e));
  const double below = h - e - iconTop;
  titleLabel_->setFrame(CGRect(0, below + (below - e) / 2 - 3, w, e));
}

void TaviCollectionViewCell::didSelectedAtIndex() {
  if (didSelectedIndex_) didSelectedIndex_(index_);
}
