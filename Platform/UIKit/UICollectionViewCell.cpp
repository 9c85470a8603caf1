/*
 * Keeps a cell's views stacked and in step with its state. The content view exists from
 * construction, and the optional backgrounds are slipped in beneath it. Selection and highlight
 * changes both go through updateBackgrounds, and layoutSubviews stretches every view present over
 * the cell's bounds.
 */
#include "UICollectionViewCell.h"

UICollectionViewCell::UICollectionViewCell(const CGRect& frame) : UICollectionReusableView(frame) {
  contentView_ = std::make_shared<UIView>(bounds());
  addSubview(contentView_);
}

void UICollectionViewCell::setBackgroundView(std::shared_ptr<UIView> view) {
  if (backgroundView_) backgroundView_->removeFromSuperview();
  backgroundView_ = std::move(view);
  if (backgroundView_) insertSubview(backgroundView_, 0);
  setNeedsLayout();
}

void UICollectionViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view) {
  if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
  selectedBackgroundView_ = std::move(view);
  // With a background present, index 1 gives the order background, selected background, content.
  // Without one it takes index 0, and a background set later goes in at 0 and pushes it up.
  if (selectedBackgroundView_) insertSubview(selectedBackgroundView_, backgroundView_ ? 1 : 0);
  // A view installed while the cell is already selected must show at once, so its hidden state is
  // set from the current flags.
  updateBackgrounds();
  setNeedsLayout();
}

void UICollectionViewCell::setSelected(bool selected) {
  selected_ = selected;
  updateBackgrounds();
}

void UICollectionViewCell::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  updateBackgrounds();
}

void UICollectionViewCell::updateBackgrounds() {
  if (selectedBackgroundView_) selectedBackgroundView_->setHidden(!(selected_ || highlighted_));
}

void UICollectionViewCell::layoutSubviews() {
  const CGRect all(CGPointZero, bounds().size());
  contentView_->setFrame(all);
  if (backgroundView_) backgroundView_->setFrame(all);
  if (selectedBackgroundView_) selectedBackgroundView_->setFrame(all);
}
