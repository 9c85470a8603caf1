/*
 * Shows and hides one keyboard view at the bottom of the screen and posts its frame changes as
 * notifications. Inputs report gaining and losing first responder; the first leads to show(), the
 * second to hide() unless a hand-over is under way. Both post the "will" pair, change the view and
 * the state, then post the "did" pair. Typing goes straight to the current first responder,
 * whether or not the keyboard is visible.
 */
#include "Keyboard.h"

#include "UIDevice.h"
#include "UIResponder.h"
#include "UIScreen.h"
#include "UIView.h"
#include "UIWindow.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/Settings.h"

namespace {
const QColor kKeyboardColor(209, 213, 219);
}

Keyboard& Keyboard::shared() {
  static Keyboard keyboard;
  return keyboard;
}

// A language set in code wins over the stored setting; setting an empty one brings the stored
// setting back.
QString Keyboard::primaryLanguage() const {
  if (!language_.isEmpty()) return language_;
  return Settings::stringValue(QStringLiteral("keyboardLanguage"), QStringLiteral("zh-Hans"));
}

CGFloat Keyboard::heightForKeyboardType(UIKeyboardType type) {
  // Number pads never had the predictive bar.
  const bool pad =
      type == UIKeyboardType::NumberPad || type == UIKeyboardType::PhonePad || type == UIKeyboardType::DecimalPad;
  if (pad || UIDevice::currentDevice().systemVersionNumber() < 8.0) return kHeight;
  return kPredictiveHeight;
}

void Keyboard::inputDidBecomeFirstResponder(const std::shared_ptr<UIView>& inputView, UIKeyboardType type) {
  // An input view without a height yet falls back on the system keyboard's height for the type.
  const CGFloat height =
      inputView && inputView->frame().height() > 0 ? inputView->frame().height() : heightForKeyboardType(type);
  show(height, inputView);
}

void Keyboard::inputDidResignFirstResponder() {
  // The count is above zero while another input takes over. Hiding is skipped, so the next show()
  // finds visible_ still true and starts from the present frame instead of the screen's bottom
  // edge.
  if (handOver_ > 0) return;
  hide();
}

void Keyboard::post(const QString& name, const CGRect& begin, const CGRect& end) const {
  NotificationCenter::defaultCenter().postNotificationName(
      name, nullptr,
      {{UIKeyboardFrameBeginUserInfoKey, begin},
       {UIKeyboardFrameEndUserInfoKey, end},
       {UIKeyboardAnimationDurationUserInfoKey, kAnimationDuration},
       {UIKeyboardAnimationCurveUserInfoKey, kAnimationCurve}});
}

void Keyboard::show(CGFloat height, const std::shared_ptr<UIView>& inputView) {
  const CGRect screen = UIScreen::mainScreen().bounds();
  // On a screen 568 points high a 216 point keyboard ends at y 352; coming up from hidden it
  // begins at y 568, just below the screen.
  const CGRect end(0, screen.height() - height, screen.width(), height);
  const CGRect begin = visible_ ? frame_ : CGRect(0, screen.height(), screen.width(), height);
  post(UIKeyboardWillChangeFrameNotification, begin, end);
  post(UIKeyboardWillShowNotification, begin, end);

  std::shared_ptr<UIView> view = inputView;
  if (!view) {
    if (!standIn_) {
      standIn_ = std::make_shared<UIView>();
      standIn_->setBackgroundColor(kKeyboardColor);
      standIn_->setAccessibilityLabel(QStringLiteral("键盘"));
    }
    view = standIn_;
  }
  if (shownView_ && shownView_ != view) shownView_->removeFromSuperview();
  shownView_ = view;
  if (auto window = UIWindow::keyWindow()) {
    // The notifications carry screen coordinates, but a subview's frame is in its window's, hence
    // the conversion.
    view->setFrame(window->convertRectFromView(end, nullptr));
    window->addSubview(view);
  } else {
    view->setFrame(end);
  }
  // Set only now, so observers of the "will" notifications still read the old state and those of
  // the "did" ones the new.
  visible_ = true;
  frame_ = end;
  post(UIKeyboardDidChangeFrameNotification, begin, end);
  post(UIKeyboardDidShowNotification, begin, end);
}

void Keyboard::hide() {
  // A repeated hide posts nothing.
  if (!visible_) return;
  const CGRect begin = frame_;
  const CGRect end(begin.x(), UIScreen::mainScreen().bounds().height(), begin.width(), begin.height());
  post(UIKeyboardWillChangeFrameNotification, begin, end);
  post(UIKeyboardWillHideNotification, begin, end);
  if (shownView_) shownView_->removeFromSuperview();
  shownView_.reset();
  visible_ = false;
  frame_ = {};
  post(UIKeyboardDidChangeFrameNotification, begin, end);
  post(UIKeyboardDidHideNotification, begin, end);
}

bool Keyboard::type(const QString& text) {
  UIResponder* responder = UIResponder::currentFirstResponder();
  if (!responder) return false;
  // Handling the text may drop the last other reference to the responder; this one keeps it alive
  // until the call returns.
  auto keep = responder->shared_from_this();
  responder->insertText(text);
  return true;
}

bool Keyboard::deleteBackward() {
  UIResponder* responder = UIResponder::currentFirstResponder();
  if (!responder) return false;
  auto keep = responder->shared_from_this();
  responder->deleteBackward();
  return true;
}

void Keyboard::reset(TestResetKey) {
  if (shownView_) shownView_->removeFromSuperview();
  shownView_.reset();
  standIn_.reset();
  visible_ = false;
  frame_ = {};
  // A hand-over left open would keep the next resigning input from hiding the keyboard.
  handOver_ = 0;
  language_.clear();
}
