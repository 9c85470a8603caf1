/*
 * Keeps a touch's places in window coordinates and converts them to a view's coordinates when
 * asked. Its window, view and recognizers are held weakly, so lookups give null, or leave out the
 * entry, once the object is gone.
 */
#include "UITouch.h"

#include "UIView.h"
#include "UIWindow.h"

UIView* UITouch::view() const { return view_.lock().get(); }

UIWindow* UITouch::window() const { return window_.lock().get(); }

void UITouch::setWindow(const std::shared_ptr<UIWindow>& window) { window_ = window; }

CGPoint UITouch::locationInView(const UIView* view) const {
  if (!view) return location_;
  return view->convertPointFromView(location_, nullptr);
}

CGPoint UITouch::previousLocationInView(const UIView* view) const {
  if (!view) return previousLocation_;
  return view->convertPointFromView(previousLocation_, nullptr);
}

void UITouch::setLocationInWindow(const CGPoint& location) {
  // The first place of a new touch is also its previous one, so landing does not read as a move
  // from the origin.
  previousLocation_ = phase_ == UITouchPhase::Began && location_.isNull() ? location : location_;
  location_ = location;
  // located_ keeps the landing point fixed through later moves.
  if (!located_) initialLocation_ = location;
  located_ = true;
}

std::vector<std::shared_ptr<UIGestureRecognizer>> UITouch::gestureRecognizers() const {
  std::vector<std::shared_ptr<UIGestureRecognizer>> list;
  for (const auto& weak : recognizers_) {
    if (auto recognizer = weak.lock()) list.push_back(recognizer);
  }
  return list;
}

void UITouch::removeGestureRecognizer(const UIGestureRecognizer* recognizer) {
  std::erase_if(recognizers_, [recognizer](const auto& weak) { return weak.lock().get() == recognizer; });
}
