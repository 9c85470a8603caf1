#include "HandOffScrollView.h"

#include "UIKit/UITouch.h"

#include <algorithm>
#include <cmath>

void HandOffScrollView::touchesBegan(const UITouchList& touches, UIEvent* event) {
  handedOff_ = false;
  if (!touches.empty()) touchStart_ = touches.front()->locationInWindow();
  UIScrollView::touchesBegan(touches, event);
}

void HandOffScrollView::touchesMoved(const UITouchList& touches, UIEvent* event) {
  if (handedOff_) {
    UIResponder::touchesMoved(touches, event);
    return;
  }
  UIScrollView::touchesMoved(touches, event);
  if (touches.empty() || !shouldHandOff(touches.front()->locationInWindow())) return;
  handedOff_ = true;
  UIScrollView::touchesCancelled(touches, event);
  // The enclosing scroller takes the finger from where it is now.
  UIResponder::touchesBegan(touches, event);
}

void HandOffScrollView::touchesEnded(const UITouchList& touches, UIEvent* event) {
  if (handedOff_) UIResponder::touchesEnded(touches, event);
  else UIScrollView::touchesEnded(touches, event);
  handedOff_ = false;
}

void HandOffScrollView::touchesCancelled(const UITouchList& touches, UIEvent* event) {
  if (handedOff_) UIResponder::touchesCancelled(touches, event);
  else UIScrollView::touchesCancelled(touches, event);
  handedOff_ = false;
}

bool HandOffScrollView::shouldHandOff(const CGPoint& location) const {
  const CGPoint moved = location - touchStart_;
  if (std::abs(moved.x()) < kHandOffDistance || std::abs(moved.x()) <= std::abs(moved.y())) return false;
  const double x = contentOffset().x();
  const double left = minimumContentOffset().x();
  const double right = std::max(left, maximumContentOffset().x());
  return moved.x() > 0 ? x <= left : x >= right;
}
