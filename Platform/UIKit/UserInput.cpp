/*
 * Finds views by walking the visible windows' trees, and plays gestures by sending made-up touches
 * to UIWindow::sendEvent. Each gesture is built from touchDown, touchMove and touchUp, which all
 * pass through send, with the main run loop run in between so that timers see time pass. Typed
 * text skips the windows and goes straight to the first responder.
 */
#include "UserInput.h"

#include "Foundation/RunLoop.h"
#include "UIKit/UIEvent.h"
#include "UIKit/UIResponder.h"
#include "UIKit/UITouch.h"

#include <algorithm>

namespace {

void visitTree(UIView& view, const std::function<void(UIView&)>& visit) {
  visit(view);
  // Walks a copy of the subviews, so a visitor may add or remove some; a superview is visited
  // before its subviews.
  for (const auto& subview : std::vector(view.subviews())) visitTree(*subview, visit);
}

}  // namespace

// Finding

void UserInput::forEachView(const std::function<void(UIView&)>& visit) {
  // The windows come lowest level first, so going backwards makes find prefer a match in the front
  // window.
  auto windows = UIWindow::windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) visitTree(**it, visit);
}

bool UserInput::isVisible(const UIView& view) {
  for (const UIView* v = &view; v; v = v->superview()) {
    // Each alpha is judged alone, not multiplied: a view at 0.05 inside another at 0.05 still
    // counts as visible. Being covered or outside the screen is not checked.
    if (v->isHidden() || v->alpha() < 0.01) return false;
  }
  return view.window() != nullptr;
}

UIView* UserInput::findByText(const QString& text) {
  return find<UIView>([&text](const UIView& v) { return v.accessibilityText() == text && isVisible(v); });
}

UIView* UserInput::findByTextContaining(const QString& part) {
  // An empty part is contained in every text, so it finds the first visible view.
  return find<UIView>([&part](const UIView& v) { return v.accessibilityText().contains(part) && isVisible(v); });
}

UIView* UserInput::findByTag(qint64 tag) {
  return find<UIView>([tag](const UIView& v) { return v.tag() == tag && isVisible(v); });
}

UIView* UserInput::findByAccessibilityLabel(const QString& label) {
  return find<UIView>([&label](const UIView& v) { return v.accessibilityLabel() == label && isVisible(v); });
}

QStringList UserInput::visibleTexts() {
  QStringList texts;
  for (auto* view : findAll<UIView>([](const UIView& v) { return !v.accessibilityText().isEmpty() && isVisible(v); }))
    texts << view->accessibilityText();
  return texts;
}

// Touches

std::shared_ptr<UIWindow> UserInput::target() const {
  auto key = UIWindow::keyWindow();
  return key ? key : fallback_.lock();
}

void UserInput::send(const std::shared_ptr<UITouch>& touch, UITouchPhase phase) const {
  touch->setPhase(phase);
  touch->setTimestamp(RunLoop::main().now());
  UIEvent event({touch}, touch->timestamp());
  // The window is held while it handles the event: a tap may close it.
  auto window = touch->window() ? std::static_pointer_cast<UIWindow>(touch->window()->sharedView()) : target();
  if (window) window->sendEvent(event);
}

std::shared_ptr<UITouch> UserInput::touchDown(const CGPoint& pointInWindow) const {
  auto touch = std::make_shared<UITouch>();
  touch->setLocationInWindow(pointInWindow);
  send(touch, UITouchPhase::Began);
  return touch;
}

void UserInput::touchMove(const std::shared_ptr<UITouch>& touch, const CGPoint& pointInWindow) const {
  touch->setLocationInWindow(pointInWindow);
  send(touch, UITouchPhase::Moved);
}

void UserInput::touchUp(const std::shared_ptr<UITouch>& touch) const { send(touch, UITouchPhase::Ended); }

void UserInput::touchCancel(const std::shared_ptr<UITouch>& touch) const { send(touch, UITouchPhase::Cancelled); }

void UserInput::tap(const CGPoint& pointInWindow) const { longPress(pointInWindow, kTapHold); }

void UserInput::tap(const UIView* view) const { longPress(view, kTapHold); }

void UserInput::drag(const CGPoint& from, const CGPoint& to, int steps, double seconds) const {
  steps = std::max(1, steps);
  auto touch = touchDown(from);
  for (int i = 1; i <= steps; ++i) {
    RunLoop::main().runFor(seconds / steps);
    // Positions are reckoned from the start, so the last step lands on `to`. From x 0 to 100 in 10
    // steps over 0.3 seconds, the finger moves 10 points every 0.03 seconds and lifts with no rest
    // after the last move.
    touchMove(touch, from + (to - from) * (double(i) / steps));
  }
  touchUp(touch);
  RunLoop::main().runFor(0);
}

void UserInput::longPress(const CGPoint& pointInWindow, double seconds) const {
  auto touch = touchDown(pointInWindow);
  RunLoop::main().runFor(seconds);
  touchUp(touch);
  RunLoop::main().runFor(0);
}

void UserInput::longPress(const UIView* view, double seconds) const {
  // A search that found nothing may be passed straight in: no touch is made and nothing reports
  // it.
  if (!view) return;
  // Only the point is taken from the view; the window's hit test decides who gets the touch, so a
  // view lying on top receives it instead.
  longPress(view->convertPointToView(view->bounds().center(), nullptr), seconds);
}

// Keys

bool UserInput::type(const QString& text) {
  UIResponder* responder = UIResponder::currentFirstResponder();
  if (!responder) return false;
  for (const QChar c : text) {
    // Asked again for each character, as the previous one may have moved or ended the focus. If it
    // ended, the result is false and the characters already typed stay.
    responder = UIResponder::currentFirstResponder();
    if (!responder) return false;
    if (c == QLatin1Char('\b')) {
      responder->deleteBackward();
    } else {
      responder->insertText(QString(c));
    }
  }
  RunLoop::main().runFor(0);
  return true;
}
