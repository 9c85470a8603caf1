/*
 * Builds a landing view from a logo header, two bordered text buttons and a row of round pictures,
 * and passes taps on to a delegate. The factory creates the object and then calls build(), which
 * lays everything out from the screen size. The header and the text buttons report their tags
 * through weak references to the view and its delegate, so a tap after either is gone does
 * nothing.
 */
#include "VLRegisterAndLoginView.h"

#include "VLLogoAndBackView.h"
#include "VLRegisterAndLoginDelegte.h"

#include "Foundation/WeakSelf.h"
#include "Other/VLFontScale.h"
#include "UIKit/CALayer.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"
#include "UIKit/UIImage.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

namespace {

constexpr double kButtonWidth = 100;
constexpr double kButtonHeight = 40;
constexpr double kButtonGap = 40;
constexpr double kPlatformSide = 50;
constexpr double kPlatformGap = 30;

}  // namespace

std::shared_ptr<VLRegisterAndLoginView> VLRegisterAndLoginView::initWithFrame(const CGRect& frame) {
  // The constructor alone leaves the view empty. build() runs after make_shared because its
  // callbacks need a weak reference to an object that already has an owner.
  auto view = std::make_shared<VLRegisterAndLoginView>(frame);
  view->build();
  return view;
}

VLRegisterAndLoginView::VLRegisterAndLoginView(const CGRect& frame) : UIView(frame) {}

void VLRegisterAndLoginView::build() {
  const CGRect screen = UIScreen::mainScreen().bounds();
  const double w = screen.width();
  const double h = screen.height();
  header_ = std::make_shared<VLLogoAndBackView>(CGRect(0, 0, w, 0.2 * h + 100));
  header_->setBackButtonTag(kBackTag, QStringLiteral("register_login_logo"));
  const std::weak_ptr<VLRegisterAndLoginView> weak = weakSelf(this);
  header_->onBackTapped([weak](qint64 tag) {
    auto self = weak.lock();
    if (auto delegate = self ? self->delegate_.lock() : nullptr) delegate->popToSuperNavigation(tag);
  });
  addSubview(header_);
  // The offset 120 is one button width plus half the gap, which centres the pair. On a screen 320
  // wide this button spans 40 to 140 and the next one 180 to 280.
  registerButton_ = borderedButton(CGRect(0.5 * w - 120, 0.65 * h, kButtonWidth, kButtonHeight),
                                   QStringLiteral("注   册"), kRegisterTag);
  // The position is read from the first button's frame, so that button has to be created before
  // this one.
  loginButton_ =
      borderedButton(CGRect(registerButton_->frame().right() + kButtonGap, 0.65 * h, kButtonWidth, kButtonHeight),
                     QStringLiteral("登   录"), kLoginTag);
  buildPlatformButtons(registerButton_->frame().bottom() + kPlatformGap);
}

std::shared_ptr<UIButton> VLRegisterAndLoginView::borderedButton(const CGRect& frame, const QString& title,
                                                                 qint64 tag) {
  auto button = std::make_shared<UIButton>(frame);
  button->setTag(tag);
  button->setBackgroundColor(Qt::transparent);
  button->setTitle(title, UIControlState::Normal);
  button->setTitleColor(Qt::white, UIControlState::Normal);
  button->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kExtraLargeTitle));
  button->layer().setBorderWidth(1);
  button->layer().setBorderColor(Qt::white);
  const std::weak_ptr<VLRegisterAndLoginView> weak = weakSelf(this);
  button->addTarget(
      [weak](UIControl& sender) {
        auto self = weak.lock();
        // One handler serves both buttons; the sender's tag tells the delegate which was tapped.
        if (auto delegate = self ? self->delegate_.lock() : nullptr) delegate->pushToOtherView(sender.tag());
      },
      UIControlEvents::TouchUpInside);
  addSubview(button);
  return button;
}

void VLRegisterAndLoginView::buildPlatformButtons(double top) {
  const double centreX = 0.5 * UIScreen::mainScreen().bounds().width();
  const QString pictures[] = {QStringLiteral("QQ空间1"), QStringLiteral("朋友圈"), QStringLiteral("微博1")};
  for (int i = 0; i < 3; ++i) {
    // The middle picture is centred on the screen and its neighbours sit 80 to either side. At a
    // width of 320 the left edges are 55, 135 and 215.
    const double x = centreX + (i - 1) * (kPlatformSide + kPlatformGap) - kPlatformSide / 2;
    auto button = std::make_shared<UIButton>(CGRect(x, top, kPlatformSide, kPlatformSide));
    button->setBackgroundImage(UIImage::imageNamed(pictures[i]), UIControlState::Normal);
    // A radius of half the side turns the square into a circle, and clipping cuts the picture to
    // that shape.
    button->layer().setCornerRadius(kPlatformSide / 2);
    button->setClipsToBounds(true);
    addSubview(button);
    platformButtons_.push_back(button);
  }
}
