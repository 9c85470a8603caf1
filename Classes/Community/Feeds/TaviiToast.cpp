/*
 * Builds, places and times a short message over the application's window. The setters change the
 * toast's own settings and return the toast, so calls can be chained before show(). From there the
 * toast moves one way: fade in, wait for the timer or a touch, fade out, removal. The pending
 * timers hold shared pointers to the toast, so the caller need not keep it.
 */
#include "TaviiToast.h"

#include "Foundation/RunLoop.h"
#include "Other/VLPalette.h"
#include "UIKit/TextMeasure.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIFont.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIViewAnimation.h"
#include "UIKit/UIWindow.h"

#include <cmath>

namespace {

constexpr double kFontSize = 16;
// The space the text is measured in. Text that fills it gives a button of 320 by 76 after the
// padding in makeView().
const CGSize kTextBox(280, 60);

}  // namespace

std::shared_ptr<TaviiToast> TaviiToast::makeText(const QString& text) { return std::make_shared<TaviiToast>(text); }

std::shared_ptr<TaviiToastSettings> TaviiToast::theSettings() {
  if (!settings_) settings_ = TaviiToastSettings::getSharedSettings()->copy();
  return settings_;
}

std::shared_ptr<TaviiToast> TaviiToast::setDuration(qint64 milliseconds) {
  theSettings()->setDuration(milliseconds);
  return shared_from_this();
}

std::shared_ptr<TaviiToast> TaviiToast::setGravity(TaviToastGravity gravity) {
  theSettings()->setGravity(gravity);
  return shared_from_this();
}

// The offsets stay with the toast: a later call with the gravity alone keeps them.
std::shared_ptr<TaviiToast> TaviiToast::setGravity(TaviToastGravity gravity, int offsetLeft, int offsetTop) {
  offsetLeft_ = offsetLeft;
  offsetTop_ = offsetTop;
  return setGravity(gravity);
}

// The point counts only under a gravity outside the three named ones, as centreIn() reads it in
// its default case; the gravity itself is left unchanged here.
std::shared_ptr<TaviiToast> TaviiToast::setPostion(const CGPoint& position) {
  theSettings()->setPostition(position);
  return shared_from_this();
}

std::shared_ptr<UIButton> TaviiToast::makeView() const {
  const UIFont font = UIFont::systemFontOfSize(kFontSize);
  const CGSize textSize = TextMeasure::boundingRectWithSize(text_, kTextBox, font).size();
  const CGSize labelSize(textSize.width() + 20, textSize.height() + 8);
  // The button is 20 wider and 8 taller than the label: text of 100 by 20 gives a label of 120 by
  // 28 in a button of 140 by 36, with the label at (10, 4).
  const CGSize buttonSize(textSize.width() + 40, textSize.height() + 16);
  // Centred, its origin raised to the next whole point.
  auto label = std::make_shared<UILabel>(CGRect(std::ceil((buttonSize.width() - labelSize.width()) / 2),
                                                std::ceil((buttonSize.height() - labelSize.height()) / 2),
                                                labelSize.width(), labelSize.height()));
  label->setBackgroundColor(Qt::transparent);
  label->setTextColor(Qt::white);
  label->setFont(font);
  label->setNumberOfLines(0);
  label->setTextAlignment(NSTextAlignment::Center);
  label->setText(text_);
  auto button = UIButton::buttonWithType(UIButtonType::Custom);
  button->setFrame(CGRect(QPointF(0, 0), buttonSize));
  button->addSubview(label);
  button->setBackgroundColor(VLPalette::kShade);
  button->layer().setCornerRadius(8);
  // The tag is how the next toast's show() finds this view and takes it out.
  button->setTag(kViewTag);
  return button;
}

CGPoint TaviiToast::centreIn(const CGRect& bounds) const {
  CGPoint centre;
  // Reads settings_ directly, so theSettings() must have run before; show() sees to that.
  switch (settings_->gravity()) {
    case TaviToastGravity::Top: centre = CGPoint(bounds.width() / 2, kEdgeInset); break;
    case TaviToastGravity::Bottom: centre = CGPoint(bounds.width() / 2, bounds.height() - kEdgeInset); break;
    case TaviToastGravity::Center: centre = CGPoint(bounds.width() / 2, bounds.height() / 2); break;
    default: centre = settings_->postition();
  }
  // The offsets apply to each gravity and to a given point. In a 320 by 480 window, Bottom with
  // offsets 0 and -10 gives (160, 480 - 45 - 10) = (160, 425).
  return CGPoint(centre.x() + offsetLeft_, centre.y() + offsetTop_);
}

void TaviiToast::show() {
  if (theSettings()->isHidden()) return;
  // The application's window: the key one, else the lowest visible one.
  auto window = UIWindow::keyWindow();
  if (!window && !UIWindow::windows().empty()) window = UIWindow::windows().front();
  if (!window) return;
  view_ = makeView();
  view_->setCenter(centreIn(window->bounds()));
  // The old toast goes before the new one is added, because both carry the same tag and the search
  // could otherwise find the new view.
  if (UIView* previous = window->viewWithTag(kViewTag)) previous->removeFromSuperview();
  view_->setAlpha(0);
  window->addSubview(view_);
  UIViewAnimation::animateWithDuration(0.3, [view = view_] { view->setAlpha(1); });
  view_->addTarget([self = shared_from_this()](UIControl&) { self->hideToast(); }, UIControlEvents::TouchDown);
  // Dividing by a floating-point number keeps parts of a second: 1500 milliseconds wait 1.5
  // seconds.
  dispatchAfter(
      settings_->duration() / 1000.0, [self = shared_from_this()] { self->hideToast(); }, TimerModes::Default);
}

void TaviiToast::hideToast() {
  // A touch and the timer can both arrive here; the flag lets only the first start the fade. It is
  // not cleared again, so a toast fades out once.
  if (hiding_ || !view_) return;
  hiding_ = true;
  UIViewAnimation::animateWithDuration(0.3, [view = view_] { view->setAlpha(0); });
  // The delay of 0.5 seconds outlasts the 0.3-second fade, so the view is not pulled out while
  // still visible.
  dispatchAfter(
      kRemovalDelay, [self = shared_from_this()] { self->removeToast(); }, TimerModes::Default);
}

void TaviiToast::removeToast() {
  if (view_) view_->removeFromSuperview();
}
