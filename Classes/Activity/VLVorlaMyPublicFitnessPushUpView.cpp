/*
 * Builds the panel for exercises done in groups and passes its two kinds of button taps to two
 * delegates. The constructor splits the frame into a white box and a strip of 30 points below it
 * for the rest hint, then calls addRing and addButtons. That order matters, because each element
 * is placed from the bottom of the one above it. The panel keeps no count or progress: the owner
 * supplies the title, the ring's fraction and the group-size text after construction.
 */
#include "VLVorlaMyPublicFitnessPushUpView.h"

#include "VLActivityPage.h"
#include "VLVorlaProgressView.h"

#include "Other/VLScreenClass.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/CALayer.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

namespace {


}  // namespace

VLVorlaMyPublicFitnessPushUpView::VLVorlaMyPublicFitnessPushUpView(const CGRect& frame) : UIView(frame) {
  const CGFloat W = frame.width();
  const CGFloat H = frame.height();
  const bool narrow = VLScreenClass::isNarrow();
  auto box = std::make_shared<UIView>(CGRect(0, 0, W, H - 30));
  box->setBackgroundColor(Qt::white);
  addSubview(box);
  restLabel_ = VLActivityPage::label(CGRect(0, box->frame().bottom() + 10, W, 20), VLPalette::kTertiaryText,
                                     VLFontScale::kFootnote, NSTextAlignment::Center);
  restLabel_->setText(QStringLiteral("注:完成一组后注意休息调整呼吸哦!"));
  addSubview(restLabel_);
  pushUpLabel_ = VLActivityPage::label(CGRect(10, 10, 100, 20), VLPalette::kSecondaryText, VLFontScale::kFootnote);
  box->addSubview(pushUpLabel_);
  // The button's action locks a weak delegate on each tap, so a tap after the delegate has gone
  // does nothing and the panel does not keep its owner alive.
  shareButton_ = VLActivityPage::fitnessShareButton(W, [this] {
    if (auto delegate = delegate_.lock()) delegate->share();
  });
  box->addSubview(shareButton_);
  addRing(*box, narrow);
  addButtons(*box);
}

// Stacks caption, ring and count text from the top down, with tighter gaps on narrow screens. For
// a narrow panel 234 points high the caption ends at 35, the ring runs from 40 to 133.6 and the
// count text ends at 158.6.
void VLVorlaMyPublicFitnessPushUpView::addRing(UIView& box, bool narrow) {
  const CGFloat W = frame().width();
  const CGFloat H = frame().height();
  completeProgressTopLabel_ =
      VLActivityPage::label(CGRect(W / 2 - 40, narrow ? 15 : 20, 80, 20), VLPalette::kTertiaryText,
                            VLFontScale::kFootnote, NSTextAlignment::Center);
  completeProgressTopLabel_->setText(QStringLiteral("完成进度"));
  box.addSubview(completeProgressTopLabel_);
  const CGFloat side = 0.4 * H;
  const CGFloat gap = narrow ? 5 : 10;
  completeProgressView_ = std::make_shared<VLVorlaProgressView>(
      CGRect(W / 2 - side / 2, completeProgressTopLabel_->frame().bottom() + gap, side, side));
  completeProgressView_->setArcBackColor(VLPalette::kRingAccent);
  completeProgressView_->setArcFinishColor(VLPalette::kPoints);
  completeProgressView_->setArcUnfinishColor(VLPalette::kPoints);
  box.addSubview(completeProgressView_);
  pushUpCountLabel_ = VLActivityPage::label(CGRect(0, completeProgressView_->frame().bottom() + gap, W, 20),
                                            VLPalette::kSecondaryText, VLFontScale::kCaption, NSTextAlignment::Center);
  pushUpCountLabel_->setAdjustsFontSizeToFitWidth(true);
  box.addSubview(pushUpCountLabel_);
}

// Must follow addRing, since the button's top is read from pushUpCountLabel_. In the same
// 234-point example the button runs from 168.6 to 198.6, inside a box that ends at 204.
void VLVorlaMyPublicFitnessPushUpView::addButtons(UIView& box) {
  const CGFloat W = frame().width();
  completeButton_ = std::make_shared<UIButton>(CGRect(W / 2 - 40, pushUpCountLabel_->frame().bottom() + 10, 80, 30));
  completeButton_->setTitle(QStringLiteral("完成"), UIControlState::Normal);
  completeButton_->setTitleColor(VLPalette::kSecondaryText, UIControlState::Normal);
  completeButton_->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  completeButton_->setBackgroundColor(VLPalette::kPaleAccent);
  completeButton_->layer().setBorderWidth(1);
  completeButton_->layer().setBorderColor(VLPalette::kAccent);
  // Half the button's height of 30, which makes its ends round.
  completeButton_->layer().setCornerRadius(15);
  completeButton_->addTarget(
      this,
      [this](UIControl&) {
        if (auto delegate = pushUpDelgate_.lock()) delegate->complete();
      },
      UIControlEvents::TouchUpInside);
  box.addSubview(completeButton_);
  // The tap area is 40 points square around a picture of 18, inset by 11 on each side. Starting 6
  // points above the lower 30-point button brings the two centres within a point of each other.
  choosePushUpCountButton_ = std::make_shared<UIButton>(CGRect(W - 47, completeButton_->frame().y() - 6, 40, 40));
  auto picture = std::make_shared<UIImageView>(CGRect(11, 11, 18, 18));
  picture->setImage(UIImage::imageNamed(QStringLiteral("mutipleSelection")));
  choosePushUpCountButton_->addSubview(picture);
  choosePushUpCountButton_->addTarget(
      this,
      [this](UIControl&) {
        if (auto delegate = pushUpDelgate_.lock()) delegate->choosePushUpCount();
      },
      UIControlEvents::TouchUpInside);
  box.addSubview(choosePushUpCountButton_);
}

// The percent is a fraction, not a number out of a hundred: the screen passes 0.25 for each
// finished group, so three groups give 0.75.
void VLVorlaMyPublicFitnessPushUpView::setPushUpViewData(float percent, const QString& pushUpCount) {
  completeProgressView_->setPercent(percent);
  showGroupSize(pushUpCount);
}

void VLVorlaMyPublicFitnessPushUpView::showExercise(const QString& title) { pushUpLabel_->setText(title); }

void VLVorlaMyPublicFitnessPushUpView::showGroupSize(const QString& text) { pushUpCountLabel_->setText(text); }
