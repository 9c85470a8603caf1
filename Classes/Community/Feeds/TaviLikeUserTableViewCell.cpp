/*
 * Builds the empty row once, leaving pictures, texts and later restyling to the list.
 */
#include "TaviLikeUserTableViewCell.h"

#include "TaviNoticeQuote.h"

#include "Other/TaviTools.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"

TaviLikeUserTableViewCell::TaviLikeUserTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : TaviTableViewCell(style, reuseIdentifier) {
  const double h = frame().height();
  const double w = contentView()->frame().width();
  // Half the row minus half the side centres it: a height of 44 gives y 9.5.
  portrait_ = TaviImageView::imageViewWithFrame(CGRect(15, h / 2 - kPortraitSide / 2, kPortraitSide, kPortraitSide));
  contentView()->addSubview(portrait_);
  // Starting at 50 with width w - 65, the label ends 15 points before the right edge.
  nameLabel_->setFrame(CGRect(50, h / 2 - kPortraitSide / 2, w - 25 - 30 - 10, kPortraitSide));
  nameLabel_->setBackgroundColor(Qt::transparent);
  nameLabel_->setTextColor(VLPalette::Community::kLink);
  nameLabel_->setFont(TaviNoticeQuote::font(VLFontScale::kCallout));
  contentView()->addSubview(nameLabel_);
}
