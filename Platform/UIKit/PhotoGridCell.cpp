/*
 * Shows a thumbnail with a numbered disc in the top right corner. Cells are reused, and
 * showPicture() and setSelectionOrder() leave each other's state alone, so both must be called
 * whenever a cell is given an item.
 */
#include "PhotoGridCell.h"

#include "PhotoAlbum.h"

#include <QFileInfo>

namespace {
constexpr double kTickSide = 22;
constexpr double kTickFontSize = 13;
}  // namespace

PhotoGridCell::PhotoGridCell(const CGRect& frame)
    : UICollectionViewCell(frame), imageView_(std::make_shared<UIImageView>()) {
  imageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  imageView_->setClipsToBounds(true);
  contentView()->addSubview(imageView_);
  setBackgroundColor(QColor(230, 230, 230));
  tick_ = std::make_shared<UILabel>();
  tick_->setTextAlignment(NSTextAlignment::Center);
  tick_->setTextColor(Qt::white);
  tick_->setFont(UIFont::boldSystemFontOfSize(kTickFontSize));
  tick_->setBackgroundColor(QColor(20, 111, 223));
  // Half the side as radius turns the square label into a disc.
  tick_->layer().setCornerRadius(kTickSide / 2);
  tick_->layer().setBorderWidth(1.5);
  tick_->layer().setBorderColor(Qt::white);
  tick_->setClipsToBounds(true);
  tick_->setHidden(true);
  contentView()->addSubview(tick_);
}

// An order of zero or less hides the disc and clears its number, so a reused cell does not keep an
// old tick.
void PhotoGridCell::setSelectionOrder(qsizetype order) {
  selectionOrder_ = order;
  tick_->setHidden(order <= 0);
  tick_->setText(order > 0 ? QString::number(order) : QString());
}

void PhotoGridCell::showPicture(const QString& path, int thumbnailPixels) {
  path_ = path;
  setAccessibilityLabel(QFileInfo(path).fileName());
  imageView_->setImage(PhotoAlbum::thumbnail(path, thumbnailPixels));
}

void PhotoGridCell::layoutSubviews() {
  UICollectionViewCell::layoutSubviews();
  imageView_->setFrame(contentView()->bounds());
  const CGRect bounds = contentView()->bounds();
  // Four points in from the top and right edges.
  tick_->setFrame({bounds.width() - kTickSide - 4, 4, kTickSide, kTickSide});
}
