#pragma once
// The scroll view's own drag recognizer. It sees every touch on the scroll view and on its content, begins once
// the fingers have travelled past the slop mostly along an axis the scroll view can move, and fails when the
// travel runs along one it cannot, so that an enclosing scroll view (a pager around vertical lists) or the
// content itself can have the touch. Its actions move the content.

#include "UIPanGestureRecognizer.h"

class UIScrollView;

class UIScrollViewPanGestureRecognizer : public UIPanGestureRecognizer {
public:
  // Finger travel before a touch counts as a drag rather than a tap.
  static constexpr double kSlop = 8.0;

  UIScrollViewPanGestureRecognizer(UIScrollView& scrollView, Action action);

  // UIPanGestureRecognizer:
  void touchesBegan(const UITouchList& touches, UIEvent* event) override;
  void touchesMoved(const UITouchList& touches, UIEvent* event) override;
  void touchesEnded(const UITouchList& touches, UIEvent* event) override;
  void reset() override;
  bool canPreventGestureRecognizer(const UIGestureRecognizer& prevented) const override;
  QString className() const override { return QStringLiteral("UIScrollViewPanGestureRecognizer"); }

protected:
  StartDecision startDecision(const CGPoint& travel) const override;

private:
  // A finger added or lifted moves the centroid the content follows; the scroll view keeps its anchor.
  void followCentroid();

  UIScrollView& scrollView_;
  CGPoint centroid_;
};
