#pragma once
// Recognizes one or more taps. Each tap must begin within the tap interval of the previous one ending and stay
// within a small distance of where the first began; otherwise the recognizer fails. A single tap that requires a
// double tap to fail therefore fires only once the interval after the first tap has passed without a second.

#include "Foundation/RunLoop.h"
#include "UIGestureRecognizer.h"

class UITapGestureRecognizer : public UIGestureRecognizer {
public:
  explicit UITapGestureRecognizer(Action action = {});

  qint64 numberOfTapsRequired() const { return tapsRequired_; }
  void setNumberOfTapsRequired(qint64 taps) { tapsRequired_ = std::max<qint64>(1, taps); }
  qint64 numberOfTouchesRequired() const { return touchesRequired_; }
  void setNumberOfTouchesRequired(qint64 touches) { touchesRequired_ = std::max<qint64>(1, touches); }

  // Seconds between one tap's end and the next one's beginning.
  static constexpr double kTapInterval = 0.35;
  static constexpr double kAllowableMovement = 10;

  // UIGestureRecognizer:
  void touchesBegan(const UITouchList& touches, UIEvent* event) override;
  void touchesMoved(const UITouchList& touches, UIEvent* event) override;
  void touchesEnded(const UITouchList& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchList& touches, UIEvent* event) override;
  void reset() override;
  QString className() const override { return QStringLiteral("UITapGestureRecognizer"); }

private:
  void cancelTimer();
  void fail();

  qint64 tapsRequired_ = 1;
  qint64 touchesRequired_ = 1;
  qint64 taps_ = 0;
  qint64 touchesInTap_ = 0;
  qint64 touchesDown_ = 0;
  bool haveStart_ = false;
  CGPoint start_;
  Subscription timer_;
};
