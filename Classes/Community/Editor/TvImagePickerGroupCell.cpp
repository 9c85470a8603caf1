/*
 * Lays out one album row and fills it from a group. The constructor places the views at fixed
 * positions meant for the 86-point row, and setAssetsGroup refills them when the table reuses the
 * cell.
 */
#include "TvImagePickerGroupCell.h"

#include "TvImagePickerThumbnailView.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UILabel.h"

#include <QPainter>

TvImagePickerGroupCell::TvImagePickerGroupCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  setBackgroundColor(Qt::white);
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
  // Ends at x 78, which leaves 18 points before the labels at 96, and at y 78, 8 above the row's
  // bottom.
  thumbnailView_ = std::make_shared<TvImagePickerThumbnailView>(CGRect(8, 4, 70, 74));
  nameLabel_ = std::make_shared<UILabel>(CGRect(96, 22, 180, 21));
  nameLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kMediumTitle));
  nameLabel_->setTextColor(Qt::black);
  countLabel_ = std::make_shared<UILabel>(CGRect(96, 46, 180, 15));
  countLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  countLabel_->setTextColor(Qt::black);
  contentView()->addSubview(thumbnailView_);
  contentView()->addSubview(nameLabel_);
  contentView()->addSubview(countLabel_);
}

void TvImagePickerGroupCell::setAssetsGroup(const ALAssetsGroupRef& group) {
  assetsGroup_ = group;
  thumbnailView_->setAssetsGroup(group);
  // A null group must blank both labels, or a reused cell would keep the previous album's name and
  // count.
  nameLabel_->setText(group ? group->name() : QString());
  countLabel_->setText(group ? QString::number(group->numberOfAssets()) : QString());
}

void TvImagePickerGroupCell::drawRect(QPainter& painter, const CGRect& rect) {
  UITableViewCell::drawRect(painter, rect);
  // Drawn after the base class so that its painting can't cover the line.
  const CGRect b = bounds();
  painter.fillRect(CGRect(0, b.height() - 0.1, b.width(), 0.1), VLPalette::Community::kHairline);
}
