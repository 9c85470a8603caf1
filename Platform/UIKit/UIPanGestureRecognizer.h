#pragma once
// Recognizes a drag: Began once the fingers have moved a few points, Changed with every move, Ended when they
// lift. Translation is measured from where the drag started (or from the last setTranslation).

#include "UIGestureRecognizer.h"

class UIPanGestureRecognizer : public UIGestureRecognizer {
public:
  explicit UIPanGestureRecognizer(Action action = {});

  qint64 minimumNumberOfTouches() const { return minimumTouches_; }
  void setMinimumNumberOfTouches(qint64 touches) { minimumTouches_ = std::max<qint64>(1, touches); }
  qint64 maximumNumberOfTouches() const { return maximumTouches_; }
  void setMaximumNumberOfTouches(qint64 touches) { maximumTouches_ = std::max<qint64>(1, touches); }

  // In `view`'s coordinate system (the window's when null).
  CGPoint translationInView(const UIView* view) const;
  void setTranslation(const CGPoint& translation, const UIView* view);
  // Points per second in `view`'s coordinate system, from the last move.
  CGPoint velocityInView(const UIView* view) const;

  static constexpr double kHysteresis = 10;

  // UIGestureRecognizer:
  void touchesBegan(const UITouchList& touches, UIEvent* event) override;
  void touchesMoved(const UITouchList& touches, UIEvent* event) override;
  void touchesEnded(const UITouchList& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchList& touches, UIEvent* event) override;
  void reset() override;
  QString className() const override { return QStringLiteral("UIPanGestureRecognizer"); }

protected:
  // What the fingers' travel since they landed (window points) means while nothing is recognized yet.
  enum class StartDecision { Wait, Begin, Fail };
  virtual StartDecision startDecision(const CGPoint& travel) const;

private:
  bool recognizing() const;
  // A window vector in `view`'s coordinates (the transform's linear part only).
  static CGPoint vectorInView(const CGPoint& vector, const UIView* view);
  static CGPoint vectorFromView(const CGPoint& vector, const UIView* view);

  qint64 minimumTouches_ = 1;
  qint64 maximumTouches_ = 1 << 30;
  CGPoint origin_;  // window point the translation is measured from
  CGPoint last_;
  double lastTime_ = 0;
  CGPoint velocity_;  // window points per second
  bool haveOrigin_ = false;
};
