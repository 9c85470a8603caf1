#pragma once
// Recognizes two fingers moving apart or together. `scale` is the distance between them relative to where they
// were when the gesture began (or when the scale was last set); setting it, as zooming code does after applying
// each step, makes the next step relative to that moment.

#include "UIGestureRecognizer.h"

class UIPinchGestureRecognizer : public UIGestureRecognizer {
public:
  explicit UIPinchGestureRecognizer(Action action = {});

  double scale() const { return scale_; }
  void setScale(double scale);
  // Scale per second of the last step.
  double velocity() const { return velocity_; }

  // Change of finger distance, in points, before the pinch begins.
  static constexpr double kHysteresis = 8;

  // UIGestureRecognizer:
  void touchesBegan(const UITouchList& touches, UIEvent* event) override;
  void touchesMoved(const UITouchList& touches, UIEvent* event) override;
  void touchesEnded(const UITouchList& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchList& touches, UIEvent* event) override;
  void reset() override;
  QString className() const override { return QStringLiteral("UIPinchGestureRecognizer"); }

private:
  // Distance between the first two fingers still down; negative when fewer than two are down.
  double fingerDistance() const;
  bool recognizing() const;

  double scale_ = 1;
  double velocity_ = 0;
  double initialDistance_ = -1;    // when the second finger landed
  double referenceDistance_ = -1;  // when the scale was last set (or the gesture began)
  double referenceScale_ = 1;
  double lastTime_ = 0;
};
