#pragma once
// Snaps a view to a point with a short damped spring, as the phone's snap behaviour does: the view's centre is
// the point at once in the model, while on screen it springs there from where it was. Added to a
// UIDynamicAnimator, which gives the point's coordinate system (its reference view).

#include "UIGeometry.h"

#include <memory>

class UIView;

class UISnapBehavior {
public:
  UISnapBehavior(const std::shared_ptr<UIView>& item, const CGPoint& snapToPoint);
  UISnapBehavior(const UISnapBehavior&) = delete;
  UISnapBehavior& operator=(const UISnapBehavior&) = delete;

  std::shared_ptr<UIView> item() const { return item_.lock(); }
  CGPoint snapPoint() const { return snapPoint_; }
  void setSnapPoint(const CGPoint& point) { snapPoint_ = point; }
  // 0 (bouncy) ... 1 (no overshoot).
  double damping() const { return damping_; }
  void setDamping(double damping);

  // Seconds the spring takes to settle.
  static constexpr double kDuration = 0.6;

  // The animator's side: moves the item to the point given in `referenceView`'s coordinates.
  void applyInReferenceView(const UIView* referenceView);

private:
  std::weak_ptr<UIView> item_;
  CGPoint snapPoint_;
  double damping_ = 0.5;
};
