#pragma once
// A pan that starts at the left edge of its view and moves right: the navigation controller's interactive pop.
// It recognizes when the finger lifts after travelling a third of the view's width to the right.

#include "UIGestureRecognizer.h"

class EdgePanGestureRecognizer : public UIGestureRecognizer {
public:
  static constexpr CGFloat kEdgeWidth = 20;

  explicit EdgePanGestureRecognizer(Action action = {}) : UIGestureRecognizer(std::move(action)) {}

  // Asked before the pan begins; false fails it (a navigation controller showing its root only).
  void setCanBegin(std::function<bool()> canBegin) { canBegin_ = std::move(canBegin); }

  // UIGestureRecognizer:
  void touchesBegan(const UITouchList& touches, UIEvent* event) override;
  void touchesMoved(const UITouchList& touches, UIEvent* event) override;
  void touchesEnded(const UITouchList& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchList& touches, UIEvent* event) override;
  void reset() override;
  QString className() const override { return QStringLiteral("UIScreenEdgePanGestureRecognizer"); }

private:
  CGPoint start_;
  bool tracking_ = false;
  std::function<bool()> canBegin_;
};
