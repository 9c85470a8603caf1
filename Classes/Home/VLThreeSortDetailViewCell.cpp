/*
 * Shows one article in a grid cell. The constructor creates the picture and the title once,
 * layoutSubviews places them from the current bounds, and setThreeSortDetailViewCellWithModel
 * replaces only their content, so size and model may arrive in either order.
 */
#include "VLThreeSortDetailViewCell.h"

#include "Other/VLLabelSizeHeight.h"
#include "Other/VLPalette.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

#include <QUrl>

VLThreeSortDetailViewCell::VLThreeSortDetailViewCell(const CGRect& frame) : UICollectionViewCell(frame) {
  imageView_ = std::make_shared<UIImageView>();
  imageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  imageView_->setClipsToBounds(true);
  text_ = std::make_shared<UILabel>();
  text_->setTextColor(VLPalette::kText);
  text_->setTextAlignment(NSTextAlignment::Left);
  text_->setNumberOfLines(2);
  contentView()->addSubview(imageView_);
  contentView()->addSubview(text_);
  // Has to come after both parts are created, because the layout dereferences them.
  layoutSubviews();
}

// Cells are made before the grid gives them their size, so the parts follow the cell's size.
void VLThreeSortDetailViewCell::layoutSubviews() {
  UICollectionViewCell::layoutSubviews();
  const CGFloat w = bounds().width(), h = bounds().height();
  // The lower bound of 0 matters for cells made with the default empty frame, where w - 2 and h -
  // 50 would be negative.
  imageView_->setFrame(CGRect(2, 0, qMax<CGFloat>(0, w - 2), qMax<CGFloat>(0, h - 50)));
  text_->setFrame(CGRect(10, imageView_->frame().bottom() + 5, qMax<CGFloat>(0, w - 20), 50));
}

void VLThreeSortDetailViewCell::setThreeSortDetailViewCellWithModel(const std::shared_ptr<VLColumnModel>& model) {
  // A null model leaves the current picture and title untouched.
  if (!model) return;
  imageView_->setImageWithURL(QUrl(model->imageSrc), UIImage::imageNamed(QStringLiteral("载入中小图")));
  auto title = VLLabelSizeHeight::lineSpacing(model->pageTitle, 5);
  text_->setAttributedText(title);
  text_->setLineBreakMode(NSLineBreakMode::ByTruncatingTail);
}
