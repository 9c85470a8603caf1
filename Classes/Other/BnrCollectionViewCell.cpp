/*
 * Stacks the banner image, the title strip and the overlay views in the content view; the order of
 * the setup calls is the drawing order, later views on top. Style setters keep the value and pass
 * it to the label at once, while a new title or strip height asks for a layout pass, which places
 * the image and the strip. Layout does not touch the overlay frames; whoever fills them sets them.
 */
#include "BnrCollectionViewCell.h"

#include "UIKit/UIButton.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

BnrCollectionViewCell::BnrCollectionViewCell(const CGRect& frame) : UICollectionViewCell(frame) {
  setupImageView();
  setupTitleLabel();
  setupOverlays();
}

void BnrCollectionViewCell::setupImageView() {
  imageView_ = std::make_shared<UIImageView>();
  contentView()->addSubview(imageView_);
}

void BnrCollectionViewCell::setupTitleLabel() {
  titleLabel_ = std::make_shared<UILabel>();
  titleLabel_->setHidden(true);
  titleLabel_->setTextColor(titleLabelTextColor_);
  titleLabel_->setFont(titleLabelTextFont_);
  titleLabel_->setBackgroundColor(titleLabelBackgroundColor_);
  contentView()->addSubview(titleLabel_);
}

void BnrCollectionViewCell::setupOverlays() {
  const double W = UIScreen::mainScreen().bounds().width();
  // Sized from the screen width, not from the cell: a width of 320 gives 320 by 180.
  scrollerViewDimImageView_ = std::make_shared<UIImageView>(CGRect(0, 0, W, W * 9 / 16));
  scrollerViewDimImageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  scrollerViewDimImageView_->setClipsToBounds(true);
  contentView()->addSubview(scrollerViewDimImageView_);

  scrollerViewLabel_ = std::make_shared<UILabel>();
  contentView()->addSubview(scrollerViewLabel_);
  scrollerViewTypeButton_ = std::make_shared<UIButton>();
  contentView()->addSubview(scrollerViewTypeButton_);
  participantsLabel_ = std::make_shared<UILabel>();
  contentView()->addSubview(participantsLabel_);
}

void BnrCollectionViewCell::setTitle(const QString& title) {
  title_ = title;
  titleLabel_->setText(QStringLiteral("   %1").arg(title));
  // The strip's visibility is decided in layoutSubviews, so a title change needs a layout pass to
  // show or hide it.
  setNeedsLayout();
}

void BnrCollectionViewCell::setTitleLabelTextColor(const QColor& color) {
  titleLabelTextColor_ = color;
  titleLabel_->setTextColor(color);
}

void BnrCollectionViewCell::setTitleLabelTextFont(const UIFont& font) {
  titleLabelTextFont_ = font;
  titleLabel_->setFont(font);
}

void BnrCollectionViewCell::setTitleLabelBackgroundColor(const QColor& color) {
  titleLabelBackgroundColor_ = color;
  titleLabel_->setBackgroundColor(color);
}

void BnrCollectionViewCell::setTitleLabelHeight(double height) {
  titleLabelHeight_ = height;
  setNeedsLayout();
}

void BnrCollectionViewCell::layoutSubviews() {
  UICollectionViewCell::layoutSubviews();
  const CGRect area = bounds();
  imageView_->setFrame(area);
  // Pinned to the bottom edge: in a cell 180 high with a strip of 30 it starts at 150.
  titleLabel_->setFrame(CGRect(0, area.height() - titleLabelHeight_, area.width(), titleLabelHeight_));
  titleLabel_->setHidden(title_.isEmpty());
}
