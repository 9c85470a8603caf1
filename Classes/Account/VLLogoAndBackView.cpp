/*
 * Builds the back button and the logo at fixed places on the screen, whatever the view's own frame
 * is, and passes back taps on to the form.
 */
#include "VLLogoAndBackView.h"

#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UIScreen.h"

VLLogoAndBackView::VLLogoAndBackView(const CGRect& frame) : UIView(frame) {
  leftBarBtn_ = std::make_shared<UIButton>(CGRect(0, 50, 50, 50));
  leftBarBtn_->setContentMode(UIViewContentMode::ScaleAspectFit);
  auto arrow = std::make_shared<UIImageView>(CGRect(20, 0, 11, 19));
  arrow->setImage(UIImage::imageNamed(QStringLiteral("返回")));
  leftBarBtn_->addSubview(arrow);
  addSubview(leftBarBtn_);

  const CGRect screen = UIScreen::mainScreen().bounds();
  // On a 667 high screen the logo is 130 wide and starts at 102; at 1334 both double.
  const double side = 130 * screen.height() / 667;
  logoImageView_ =
      std::make_shared<UIImageView>(CGRect(0.5 * screen.width() - side / 2, 102 * screen.height() / 667, side, side));
  logoImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  addSubview(logoImageView_);
}

// The tag is read at the tap, so setBackButtonTag may be called before or after this. The action
// must not be empty.
void VLLogoAndBackView::onBackTapped(std::function<void(qint64 tag)> action) {
  leftBarBtn_->addTarget([action = std::move(action)](UIControl& sender) { action(sender.tag()); },
                         UIControlEvents::TouchUpInside);
}

void VLLogoAndBackView::setBackButtonTag(qint64 tag, const QString& andLogoImage) {
  leftBarBtn_->setTag(tag);
  logoImageView_->setImage(andLogoImage.isEmpty() ? nullptr : UIImage::imageNamed(andLogoImage));
}
