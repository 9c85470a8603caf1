/*
 * Turns a snap point into a spring animation of the view's centre, converting it to the
 * superview's coordinates where those differ from the reference view's.
 */
#include "UIKit/UISnapBehavior.h"

#include "UIKit/UIView.h"
#include "UIKit/UIViewAnimation.h"

#include <algorithm>

UISnapBehavior::UISnapBehavior(const std::shared_ptr<UIView>& item, const CGPoint& snapToPoint)
    : item_(item), snapPoint_(snapToPoint) {}

void UISnapBehavior::setDamping(double damping) { damping_ = std::clamp(damping, 0.0, 1.0); }

void UISnapBehavior::applyInReferenceView(const UIView* referenceView) {
  auto view = item_.lock();
  // The item is held weakly; once it is gone there is nothing to move.
  if (!view) return;
  CGPoint target = snapPoint_;
  if (referenceView && view->superview() && view->superview() != referenceView)
    target = view->superview()->convertPointFromView(snapPoint_, referenceView);
  // A damping of 1 still settles, with a spring ratio just under critical.
  const double ratio = 0.2 + 0.8 * damping_;
  // The default damping of 0.5 gives a ratio of 0.6.
  UIViewAnimation::animateWithDuration(kDuration, 0, ratio, 0, UIViewAnimationOptions::AllowUserInteraction,
                                       [&] { view->setCenter(target); });
}
