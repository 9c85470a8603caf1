/*
 * Adds a copy menu to a label: the gesture opens the menu, and the menu's command calls copy.
 */
#include "UICopyLable.h"

#include "Device/Pasteboard.h"
#include "UIKit/UILongPressGestureRecognizer.h"
#include "UIKit/UIMenuController.h"

UICopyLable::UICopyLable(const CGRect& frame) : UILabel(frame) {
  // UIKit labels ignore touches by default, so the recogniser would never fire without this.
  setUserInteractionEnabled(true);
  auto press = std::make_shared<UILongPressGestureRecognizer>(
      [this](UIGestureRecognizer& recognizer) { handleLongPress(recognizer); });
  press->setNumberOfTapsRequired(2);
  addGestureRecognizer(press);
}

void UICopyLable::handleLongPress(UIGestureRecognizer&) {
  // Must come before the menu, which asks the first responder for its actions.
  becomeFirstResponder();
  UIView* parent = superview();
  if (!parent) return;
  auto& menu = UIMenuController::sharedMenuController();
  // frame() is in the parent's coordinates.
  menu.setTargetRect(frame(), parent->sharedView());
  menu.setMenuVisible(true, true);
}

void UICopyLable::copy() { UIPasteboard::generalPasteboard().setString(text()); }
