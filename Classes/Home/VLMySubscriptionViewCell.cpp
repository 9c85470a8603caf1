/*
 * Draws one category as a rounded pill with icon, name and a delete badge on the corner, and
 * passes long presses and badge taps to a weakly held delegate. Configuration stores the index
 * path those reports carry and makes sure that an enabled long-press recognizer is attached. The
 * delegate may disable that recognizer, and the next configuration then replaces it.
 */
#include "VLMySubscriptionViewCell.h"

#include "Other/VLPalette.h"
#include "UIKit/UIColor.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UILongPressGestureRecognizer.h"
#include "UIKit/UIScreen.h"

namespace {

constexpr CGFloat kPillBorderWidth = 0.8;
// The inset comes to (30 - 20) / 2 = 5 on each side, so the touch area is larger than the visible
// badge.
constexpr CGFloat kBadgeSide = 30, kBadgeImageSide = 20, kBadgeInset = (kBadgeSide - kBadgeImageSide) / 2;
// The badge is centred this far left of the pill's right edge, on its top edge.
constexpr CGFloat kBadgeCentreFromRight = 10;
// Icon and name, as fractions of the pill's width and height.
constexpr CGFloat kIconX = 0.1, kIconY = 0.1, kIconWidth = 0.2, kIconHeight = 0.8;
constexpr CGFloat kNameGap = 0.1, kNameWidth = 0.5, kNameHeight = 0.8;
// The name's point size as a fraction of its label's height; narrower on the 320-point screen.
constexpr CGFloat kNarrowScreenWidth = 320, kNarrowFontFactor = 0.4, kFontFactor = 0.5;

}  // namespace

VLMySubscriptionViewCell::VLMySubscriptionViewCell(const CGRect& frame) : UICollectionViewCell(frame) {
  setBackgroundColor(Qt::white);
  layer().setBorderWidth(kPillBorderWidth);
  layer().setBorderColor(VLPalette::kDetailText);
  imageView_ = std::make_shared<UIImageView>();
  imageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  imageView_->setImage(UIImage::imageNamed(QStringLiteral("载入中小图")));
  thirdTypeName_ = std::make_shared<UILabel>();
  thirdTypeName_->setTextAlignment(NSTextAlignment::Center);
  thirdTypeName_->setTextColor(VLPalette::kLabelText);
  deleteButton_ = std::make_shared<VLColumnSortButton>();
  deleteButton_->setImage(UIImage::imageNamed(QStringLiteral("取消关注")), UIControlState::Normal);
  deleteButton_->setImageEdgeInsets(UIEdgeInsets{kBadgeInset, kBadgeInset, kBadgeInset, kBadgeInset});
  deleteButton_->setHidden(true);
  // The cell owns the button, so a shared pointer to the cell in this closure would keep both
  // alive for good.
  deleteButton_->addTarget([this](UIControl&) { deleteAction(); }, UIControlEvents::TouchUpInside);
  contentView()->addSubview(imageView_);
  contentView()->addSubview(thirdTypeName_);
  // Over the content so that the half standing outside the pill still takes taps.
  addSubview(deleteButton_);
  // Comes last because layoutSubviews uses the icon, the label and the button without a null test.
  layoutSubviews();
}

VLMySubscriptionViewCell::~VLMySubscriptionViewCell() = default;

// Cells are made before the grid gives them their size, so the parts follow the cell's size.
void VLMySubscriptionViewCell::layoutSubviews() {
  UICollectionViewCell::layoutSubviews();
  const CGFloat w = bounds().width(), h = bounds().height();
  // Half the shorter side rounds the ends fully: a pill of 112 by 40 gets a radius of 20.
  layer().setCornerRadius(std::min(w, h) / 2);
  // For 112 by 40 the icon spans x = 11.2 to 33.6 and the name 44.8 to 100.8, which leaves a tenth
  // of the width free on the right. Both are 32 high, so the font is 12.8 on the narrow screen and
  // 16 on others.
  imageView_->setFrame(CGRect(w * kIconX, h * kIconY, w * kIconWidth, h * kIconHeight));
  const CGRect name(imageView_->frame().right() + w * kNameGap, imageView_->frame().top(), w * kNameWidth,
                    h * kNameHeight);
  thirdTypeName_->setFrame(name);
  const bool narrow = UIScreen::mainScreen().bounds().width() == kNarrowScreenWidth;
  thirdTypeName_->setFont(UIFont::systemFontOfSize(name.height() * (narrow ? kNarrowFontFactor : kFontFactor)));
  // At a width of 112 the button starts at x = 87 and y = -15, which puts its centre at (102, 0).
  deleteButton_->setFrame(CGRect(w - kBadgeCentreFromRight - kBadgeSide / 2, -kBadgeSide / 2, kBadgeSide, kBadgeSide));
}

void VLMySubscriptionViewCell::setMySubscriptionViewWithModel(const std::shared_ptr<VLThreeSortModel>& model,
                                                              const NSIndexPath& andIndexPath) {
  indexPath_ = andIndexPath;
  deleteButton_->indexPath = andIndexPath;
  deleteButton_->section = andIndexPath.section();
  deleteButton_->findType_3Delegate = model;
  imageView_->setImage(model ? UIImage::imageNamed(model->name) : nullptr);
  thirdTypeName_->setText(model ? model->name : QString());
  armLongPress();
}

void VLMySubscriptionViewCell::armLongPress() {
  // An enabled recognizer is kept, so configuring the cell again does not break off a press in
  // progress.
  if (longPress_ && longPress_->isEnabled()) return;
  if (longPress_) removeGestureRecognizer(longPress_);
  // Keeps the old recognizer alive until the next replacement. A drop can reload the grid from
  // inside this recognizer's own handler, and releasing it here could destroy the closure that is
  // still running.
  retiredPress_ = std::move(longPress_);
  longPress_ = std::make_shared<UILongPressGestureRecognizer>(
      [this](UIGestureRecognizer& recognizer) { mySubscriptionViewLongPressDo(recognizer); });
  addGestureRecognizer(longPress_);
}

void VLMySubscriptionViewCell::setDeleteButtonHidden(bool hidden) { deleteButton_->setHidden(hidden); }

void VLMySubscriptionViewCell::mySubscriptionViewLongPressDo(UIGestureRecognizer& recognizer) {
  if (auto delegate = delegate_.lock())
    delegate->mySubscriptionViewLongPressActionWithIndexPath(indexPath_, recognizer);
}

void VLMySubscriptionViewCell::deleteAction() {
  // The path is passed by reference to the button's own field, which a reload may overwrite, so
  // the delegate has to finish with it before reloading.
  if (auto delegate = delegate_.lock()) delegate->mySubscriptionCellDelete(deleteButton_->indexPath);
}
