/*
 * Builds a two-button bar whose taps go to a weakly held delegate. The constructor makes a
 * container, then uses half to create both buttons and store their icons and labels in the
 * members. showDeleting later restyles the left button alone; it does not itself start or end a
 * deletion.
 */
#include "VLMyCollectBottomView.h"

#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "Other/VLPalette.h"

VLMyCollectBottomView::VLMyCollectBottomView(const CGRect& frame) : UIView(frame) {
  const CGFloat W = frame.width();
  underCollectView_ = std::make_shared<UIView>(CGRect(0, 0, W, frame.height()));
  underCollectView_->setBackgroundColor(Qt::white);
  addSubview(underCollectView_);
  // One point narrower than half, which leaves room for the divider: at W = 320 this button ends
  // at 159, the divider fills 159 to 160 and the other button starts there.
  deleteButton_ =
      half(0, W / 2 - 1, QStringLiteral("delete_gray"), QStringLiteral("删除"), deleteImageView_, deleteLabel_);
  deleteButton_->addTarget(
      this,
      [this](UIControl&) {
        // Locking keeps the owner alive for the length of the call.
        if (auto owner = delegate_.lock()) owner->beginDelete();
      },
      UIControlEvents::TouchUpInside);
  auto divider = std::make_shared<UIView>(CGRect(W / 2 - 1, 15, 1, 20));
  divider->setBackgroundColor(VLPalette::kGreyLine);
  underCollectView_->addSubview(divider);
  selectButton_ =
      half(W / 2, W / 2, QStringLiteral("choose_gray"), QStringLiteral("筛选"), selectImageView_, selectLabel_);
  selectButton_->addTarget(
      this,
      [this](UIControl&) {
        if (auto owner = delegate_.lock()) owner->beginSelect();
      },
      UIControlEvents::TouchUpInside);
}

std::shared_ptr<UIButton> VLMyCollectBottomView::half(CGFloat x, CGFloat width, const QString& image,
                                                      const QString& title, std::shared_ptr<UIImageView>& icon,
                                                      std::shared_ptr<UILabel>& label) {
  auto button = std::make_shared<UIButton>(CGRect(x, 0, width, bounds().height()));
  // Icon and label sit around the button's middle: at width 160 the icon spans 45 to 65 and the
  // label 80 to 130.
  icon = std::make_shared<UIImageView>(CGRect(width / 2 - 35, 15, 20, 20));
  icon->setImage(UIImage::imageNamed(image));
  button->addSubview(icon);
  label = std::make_shared<UILabel>(CGRect(width / 2, 15, 50, 20));
  label->setText(title);
  label->setTextColor(VLPalette::kDetailText);
  button->addSubview(label);
  underCollectView_->addSubview(button);
  return button;
}

void VLMyCollectBottomView::showDeleting(bool deleting) {
  deleteLabel_->setTextColor(deleting ? VLPalette::kAccentText : VLPalette::kDetailText);
  deleteImageView_->setImage(
      UIImage::imageNamed(deleting ? QStringLiteral("delete_yellow") : QStringLiteral("delete_gray")));
}
