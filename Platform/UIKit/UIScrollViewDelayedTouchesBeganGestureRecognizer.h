#pragma once
// Holds touchesBegan of a scroll view's content for a moment, so that a finger that moves off at once drags the
// content and the control under it never sees the touch. It never recognizes and nothing can fail it early:
// it fails after the delay, when the finger lifts, or when the scroll view gives the touch up, and the held
// touchesBegan then go out (a quick tap still reaches the control, began and ended together).

#include "UIGestureRecognizer.h"

#include "Foundation/RunLoop.h"

class UIScrollView;

class UIScrollViewDelayedTouchesBeganGestureRecognizer : public UIGestureRecognizer {
public:
  static constexpr double kDelay = 0.15;

  explicit UIScrollViewDelayedTouchesBeganGestureRecognizer(UIScrollView& scrollView);

  // Lets the held touches go now.
  void releaseTouches();

  // UIGestureRecognizer:
  void touchesBegan(const UITouchList& touches, UIEvent* event) override;
  void touchesEnded(const UITouchList& touches, UIEvent* event) override { releaseTouches(); }
  void touchesCancelled(const UITouchList& touches, UIEvent* event) override { releaseTouches(); }
  void reset() override { cancelTimer(); }
  bool canBePreventedByGestureRecognizer(const UIGestureRecognizer&) const override { return false; }
  bool canPreventGestureRecognizer(const UIGestureRecognizer&) const override { return false; }
  QString className() const override { return QStringLiteral("UIScrollViewDelayedTouchesBeganGestureRecognizer"); }

private:
  void cancelTimer();

  UIScrollView& scrollView_;
  Subscription timer_;
};
