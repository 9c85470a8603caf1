/*
 * Draws one item of a page control: a picture, a title above it and a notice mark in the upper
 * right corner, or a filled circle when the type is 0. The owner sets index, colour, type and tap
 * handler; a tap only hands the index back, so the item never decides itself whether it is
 * current.
 */
#include "TaviPageNumberView.h"

#include "Community/Feeds/TaviBundleImage.h"

#include "UIKit/UIFont.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITapGestureRecognizer.h"

#include <QPainter>

namespace {

constexpr double kPageTitleSize = 16;

}  // namespace

// The order of adding is the order of stacking: the title covers the picture, and the notice mark
// covers both.
TaviPageNumberView::TaviPageNumberView(const CGRect& frame) : UIView(frame) {
  itemImageView_ = std::make_shared<UIImageView>();
  itemImageView_->setBackgroundColor(Qt::transparent);
  itemImageView_->setUserInteractionEnabled(true);
  addSubview(itemImageView_);

  itemLabel_ = std::make_shared<UILabel>();
  itemLabel_->setTextAlignment(NSTextAlignment::Center);
  // When the named font is not installed, the system font of the same size takes its place.
  itemLabel_->setFont(UIFont::installedFontWithName(QStringLiteral("FZLanTingHei-L-GBK-M"), kPageTitleSize)
                          .value_or(UIFont::systemFontOfSize(kPageTitleSize)));
  itemLabel_->setBackgroundColor(Qt::transparent);
  itemLabel_->setUserInteractionEnabled(true);
  addSubview(itemLabel_);

  itemNoticeImageView_ = std::make_shared<UIImageView>();
  itemNoticeImageView_->setImage(taviBundleImage(QStringLiteral("tv_red")));
  // Half the width as radius makes the square mark round, and clipping to bounds cuts its picture
  // to that shape.
  itemNoticeImageView_->layer().setCornerRadius(kNoticeWidth / 2);
  itemNoticeImageView_->setClipsToBounds(true);
  itemNoticeImageView_->setHidden(true);
  addSubview(itemNoticeImageView_);

  // The item is owned by its control, which outlives the recognizer's calls.
  addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { tapped(); }));
  reloadItems();
}

// Must run again after each change of frame, as nothing here follows the size by itself. The
// notice mark ends half its width before the right edge and stands half above the top, so it shows
// whole only if no parent clips it.
void TaviPageNumberView::reloadItems() {
  const CGSize size = bounds().size();
  const CGRect content(kItemOffset, kItemOffset, size.width() - 2 * kItemOffset, size.height() - 2 * kItemOffset);
  itemImageView_->setFrame(content);
  itemLabel_->setFrame(content);
  itemNoticeImageView_->setFrame(
      CGRect(size.width() - 1.5 * kNoticeWidth, -0.5 * kNoticeWidth, kNoticeWidth, kNoticeWidth));
}

void TaviPageNumberView::setItemType(int type) {
  itemType_ = type;
  // drawRect reads the type and the colour, so a change of either asks for a redraw.
  setNeedsDisplay();
}

void TaviPageNumberView::setItemColor(const QColor& color) {
  itemColor_ = color;
  setNeedsDisplay();
}

void TaviPageNumberView::tapped() {
  if (clickOnItem_) clickOnItem_(index_);
}

void TaviPageNumberView::drawRect(QPainter& painter, const CGRect&) {
  // Type 0 is the control's dot mode. For any other type nothing is drawn here, and the subviews
  // alone make up the item.
  if (itemType_ != 0) return;
  painter.setRenderHint(QPainter::Antialiasing);
  // Without a pen the circle is fill only, so no outline in another colour appears.
  painter.setPen(Qt::NoPen);
  painter.setBrush(itemColor_);
  const QRectF area = bounds();
  painter.drawEllipse(area);
  painter.drawEllipse(area.adjusted(1, 1, -1, -1));
}
