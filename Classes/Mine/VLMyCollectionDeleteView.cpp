/*
 * Lays out two equally wide buttons side by side and passes their taps to the weakly held
 * delegate. The title of the select button is the only record of what its next tap means:
 * showAllMarked writes it and selectsAll reads it back, so an owner has to ask selectsAll before
 * it switches the title.
 */
#include "VLMyCollectionDeleteView.h"

#include "UIKit/CALayer.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIScreen.h"
#include "Other/VLPalette.h"

VLMyCollectionDeleteView::VLMyCollectionDeleteView(const CGRect& frame) : UIView(frame) {
  // Three gaps of 20 leave W - 60 for the two buttons: at a width of 320 each is 130 wide, the
  // first from 20 to 150, the second from 170 to 300.
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  allDeteleButton_ = std::make_shared<UIButton>(CGRect(20, 10, (W - 60) / 2, 44));
  allDeteleButton_->setTitle(kSelectAll, UIControlState::Normal);
  allDeteleButton_->setTitleColor(VLPalette::kSecondaryText, UIControlState::Normal);
  allDeteleButton_->layer().setBorderWidth(2);
  allDeteleButton_->layer().setBorderColor(VLPalette::kPlaceholder);
  allDeteleButton_->layer().setCornerRadius(5);
  allDeteleButton_->addTarget(
      this, [this](UIControl&) { allDelelte(); }, UIControlEvents::TouchUpInside);
  addSubview(allDeteleButton_);
  deleteButton_ = std::make_shared<UIButton>(CGRect(allDeteleButton_->frame().right() + 20, 10, (W - 60) / 2, 44));
  deleteButton_->setTitle(QStringLiteral("删除"), UIControlState::Normal);
  deleteButton_->setTitleColor(VLPalette::kText, UIControlState::Normal);
  deleteButton_->setBackgroundColor(VLPalette::kAccent);
  deleteButton_->layer().setCornerRadius(5);
  deleteButton_->addTarget(
      this, [this](UIControl&) { deleteMarked(); }, UIControlEvents::TouchUpInside);
  addSubview(deleteButton_);
}

void VLMyCollectionDeleteView::showAllMarked(bool allMarked) {
  allDeteleButton_->setTitle(allMarked ? kUnselectAll : kSelectAll, UIControlState::Normal);
}

bool VLMyCollectionDeleteView::selectsAll() const { return allDeteleButton_->currentTitle() == kSelectAll; }

void VLMyCollectionDeleteView::allDelelte() {
  if (auto owner = delegate_.lock()) owner->allDelelte();
}

void VLMyCollectionDeleteView::deleteMarked() {
  if (auto owner = delegate_.lock()) owner->deleteCollect();
}
