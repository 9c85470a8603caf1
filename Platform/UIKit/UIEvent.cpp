/*
 * Picks out the event's touches that belong to one view or window, in their stored order; no match
 * gives an empty list.
 */
#include "UIEvent.h"

#include "UITouch.h"
#include "UIView.h"

UITouchList UIEvent::touchesForView(const UIView* view) const {
  UITouchList list;
  for (const auto& touch : touches_) {
    if (touch->view() == view) list.push_back(touch);
  }
  return list;
}

UITouchList UIEvent::touchesForWindow(const UIWindow* window) const {
  UITouchList list;
  for (const auto& touch : touches_) {
    if (touch->window() == window) list.push_back(touch);
  }
  return list;
}
