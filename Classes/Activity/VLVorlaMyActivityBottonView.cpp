/*
 * Places a picture and a round-ended button by shares of the panel's frame and passes the button's
 * tap to a weakly held delegate. The button's action is set in one place, restoreStartAction,
 * which the constructor also uses.
 */
#include "VLVorlaMyActivityBottonView.h"

#include "Other/VLPalette.h"
#include "Other/VLScreenClass.h"
#include "Other/VLFontScale.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

VLVorlaMyActivityBottonView::VLVorlaMyActivityBottonView(const CGRect& frame) : UIView(frame) {
  const CGFloat w = frame.width();
  const CGFloat h = frame.height();
  const bool narrow = VLScreenClass::isNarrow();
  threeStepImageview_ = std::make_shared<UIImageView>(CGRect(w / 2 - 40, 20, 80, 0.2 * h));
  threeStepImageview_->setContentMode(UIViewContentMode::ScaleAspectFit);
  threeStepImageview_->setImage(UIImage::imageNamed(QStringLiteral("threeStep")));
  addSubview(threeStepImageview_);
  const CGFloat buttonHeight = narrow ? 0.36 * h : 0.35 * h;
  // In a panel 300 by 200 the picture ends at y 60; the button then takes y 75 to 145, or 65 to
  // 137 on a narrow screen.
  startStepButton_ = std::make_shared<UIButton>(
      CGRect(w / 2 - 0.2 * w, threeStepImageview_->frame().bottom() + (narrow ? 5 : 15), 0.4 * w, buttonHeight));
  startStepButton_->setBackgroundColor(Qt::white);
  startStepButton_->setTitle(QStringLiteral("开始计步"), UIControlState::Normal);
  startStepButton_->setTitleColor(VLPalette::kAccentText, UIControlState::Normal);
  startStepButton_->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kLargeTitle));
  // Half of the usual height of 0.35 h, which gives the capsule its full round ends.
  startStepButton_->layer().setCornerRadius(0.175 * h);
  startStepButton_->layer().setBorderWidth(1);
  startStepButton_->layer().setBorderColor(VLPalette::kDeepAccent);
  restoreStartAction();
  addSubview(startStepButton_);
}

void VLVorlaMyActivityBottonView::startStep() {
  if (auto delegate = delegate_.lock()) delegate->startStep();
}

void VLVorlaMyActivityBottonView::restoreStartAction() {
  // Clears what is registered under this panel first, so that calling this again does not make one
  // tap start twice.
  startStepButton_->removeTarget(this);
  startStepButton_->addTarget(
      this, [this](UIControl&) { startStep(); }, UIControlEvents::TouchUpInside);
}

// The button keeps its place, and the picture is still held and returned by threeStepImageview.
void VLVorlaMyActivityBottonView::removeStepsPicture() { threeStepImageview_->removeFromSuperview(); }
