#pragma once
// Recognizes a finger held still for minimumPressDuration: Began when the time is up, Changed as it then moves,
// Ended when it lifts. With numberOfTapsRequired n, the press must follow n quick taps at the same place.

#include "Foundation/RunLoop.h"
#include "UIGestureRecognizer.h"

class UILongPressGestureRecognizer : public UIGestureRecognizer {
public:
  explicit UILongPressGestureRecognizer(Action action = {});

  double minimumPressDuration() const { return minimumPressDuration_; }
  void setMinimumPressDuration(double seconds) { minimumPressDuration_ = std::max(0.0, seconds); }
  qint64 numberOfTapsRequired() const { return tapsRequired_; }
  void setNumberOfTapsRequired(qint64 taps) { tapsRequired_ = std::max<qint64>(0, taps); }
  qint64 numberOfTouchesRequired() const { return touchesRequired_; }
  void setNumberOfTouchesRequired(qint64 touches) { touchesRequired_ = std::max<qint64>(1, touches); }
  // Points the finger may move before the press begins.
  double allowableMovement() const { return allowableMovement_; }
  void setAllowableMovement(double points) { allowableMovement_ = points; }

  // UIGestureRecognizer:
  void touchesBegan(const UITouchList& touches, UIEvent* event) override;
  void touchesMoved(const UITouchList& touches, UIEvent* event) override;
  void touchesEnded(const UITouchList& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchList& touches, UIEvent* event) override;
  void reset() override;
  QString className() const override { return QStringLiteral("UILongPressGestureRecognizer"); }

private:
  void schedule(double delay, void (UILongPressGestureRecognizer::*method)());
  void cancelTimer();
  void pressTimeReached();
  void fail();
  bool recognizing() const;

  double minimumPressDuration_ = 0.5;
  qint64 tapsRequired_ = 0;
  qint64 touchesRequired_ = 1;
  double allowableMovement_ = 10;
  qint64 taps_ = 0;
  qint64 touchesDown_ = 0;
  bool pressing_ = false;
  CGPoint start_;
  bool haveStart_ = false;
  Subscription timer_;
};
