/*
 * Shows one picture and attaches the controls its page number calls for. The view decides nothing
 * about navigation: both controls forward to the weakly held delegate, and without one a touch has
 * no effect. The tag links the two sides, as it travels from the constructor through the tap area
 * to the delegate's pageTurn.
 */
#include "VLAboutVorlaImageView.h"

#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"

VLAboutVorlaImageView::VLAboutVorlaImageView(const CGRect& frame, const QString& withImage, qint64 withTag)
    : UIImageView(frame) {
  setImage(UIImage::imageNamed(withImage));
  // Image views ignore touches by default in UIKit, and their subviews with them.
  setUserInteractionEnabled(true);
  setTag(withTag);
  backButton_ = std::make_shared<UIButton>(CGRect(0, 40, 50, 50));
  backButton_->setContentMode(UIViewContentMode::ScaleAspectFit);
  backButton_->addTarget(
      this, [this](UIControl&) { popToMenu(); }, UIControlEvents::TouchDown);
  backImage_ = std::make_shared<UIImageView>(CGRect(20, 0, 11, 19));
  backImage_->setImage(UIImage::imageNamed(QStringLiteral("back_gray")));
  backButton_->addSubview(backImage_);
  // The button is built for every page but attached only to the first, so backButton() is not null
  // on the others either.
  if (withTag == 1) addSubview(backButton_);
  const CGRect screen = UIScreen::mainScreen().bounds();
  downTapView_ = std::make_shared<UIView>(CGRect(screen.width() / 2 - 75, screen.height() - 150, 150, 150));
  // pageTurn reads the page number from the view that was tapped, so this view needs the tag too.
  downTapView_->setTag(withTag);
  downTapView_->addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer& recognizer) { pageTurn(recognizer); }));
  if (withTag >= 1 && withTag < kLastPage) addSubview(downTapView_);
}

void VLAboutVorlaImageView::popToMenu() {
  if (auto owner = delegate_.lock()) owner->backToMenu();
}

void VLAboutVorlaImageView::pageTurn(UIGestureRecognizer& recognizer) {
  auto owner = delegate_.lock();
  if (owner && recognizer.view()) owner->pageTurn(recognizer.view()->tag());
}
