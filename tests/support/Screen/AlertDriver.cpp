/*
 * Each call searches the key window afresh for the alert content lying on top, so no pointer is
 * kept between calls and the answers follow what is showing now. The queries read that content and
 * return empty values when there is none. The press methods pick a button from it and send a began
 * and an ended touch to the key window, with the run loop's clock moved in between. A static
 * object registers resetControllerState() as a per-test reset.
 */
#include "AlertDriver.h"

#include "TestEnvironment.h"
#include "TestResets.h"

#include "Foundation/RunLoop.h"
#include "UIKit/AlertContentView.h"
#include "UIKit/Keyboard.h"
#include "UIKit/UIActionSheet.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIEvent.h"
#include "UIKit/UINavigationBar.h"
#include "UIKit/UITabBarItem.h"
#include "UIKit/UITouch.h"
#include "UIKit/UIViewController.h"
#include "UIKit/UIWindow.h"

namespace {

// Searches depth first from the last subview back, children before their parent, because later
// subviews lie on top: with subviews A and B, content found under B wins over A. A hidden view
// rules out its whole subtree.
AlertContentView* topmostContent(UIView& view) {
  if (view.isHidden()) return nullptr;
  const auto& subviews = view.subviews();
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
    if (auto* found = topmostContent(**it)) return found;
  }
  return dynamic_cast<AlertContentView*>(&view);
}

void sendTouch(UIWindow& window, const std::shared_ptr<UITouch>& touch, UITouchPhase phase) {
  touch->setPhase(phase);
  touch->setTimestamp(RunLoop::main().now());
  UIEvent event(UITouchList{touch}, RunLoop::main().now());
  window.sendEvent(event);
}

bool tap(UIView& button, bool settle) {
  auto window = UIWindow::keyWindow();
  if (!window || !button.window()) return false;
  // A null target view asks for window coordinates, the ones the touch is given in.
  const CGPoint center = button.convertPointToView(button.bounds().center(), nullptr);
  auto touch = std::make_shared<UITouch>();
  touch->setTapCount(1);
  touch->setLocationInWindow(center);
  sendTouch(*window, touch, UITouchPhase::Began);
  RunLoop::main().runFor(0.05);
  sendTouch(*window, touch, UITouchPhase::Ended);
  // Without settling, zero seconds still run the work already due, but leave a dismissal
  // transition no time to finish.
  RunLoop::main().runFor(settle ? UIViewController::kModalTransitionDuration + 0.05 : 0);
  return true;
}

struct ControllerStateReset {
  ControllerStateReset() {
    TestEnvironment::registerPerTestReset([] { AlertDriver::resetControllerState(); });
  }
} controllerStateReset;

}  // namespace

AlertContentView* AlertDriver::visibleContent() {
  auto window = UIWindow::keyWindow();
  return window ? topmostContent(*window) : nullptr;
}

bool AlertDriver::isShowing() { return visibleContent() != nullptr; }

QString AlertDriver::title() {
  auto* content = visibleContent();
  return content ? content->title() : QString();
}

QString AlertDriver::message() {
  auto* content = visibleContent();
  return content ? content->message() : QString();
}

QStringList AlertDriver::buttonTitles() {
  QStringList titles;
  if (auto* content = visibleContent()) {
    for (const auto& button : content->buttons()) titles.append(button->title());
  }
  return titles;
}

bool AlertDriver::pressButton(const QString& title, bool settle) {
  auto* content = visibleContent();
  if (!content) return false;
  for (const auto& button : content->buttons()) {
    // With duplicate titles the first button in logical order is pressed.
    if (button->title() == title) return tap(*button, settle);
  }
  return false;
}

bool AlertDriver::pressButtonAtIndex(qint64 index, bool settle) {
  auto* content = visibleContent();
  // The sign is checked before the index is cast to size_t below, where a negative value would
  // become a huge one.
  if (!content || index < 0 || index >= qint64(content->buttons().size())) return false;
  return tap(*content->buttons()[size_t(index)], settle);
}

void AlertDriver::resetControllerState() {
  UIAlertView::resetAll(TestResets::key());
  UIActionSheet::resetAll(TestResets::key());
  Keyboard::shared().reset(TestResets::key());
  UIApplication::sharedApplication().reset();
  UINavigationBar::resetAppearance();
  UITabBarItem::resetAppearance();
}
