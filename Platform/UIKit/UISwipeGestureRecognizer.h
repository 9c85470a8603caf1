/*
 * Defines swipe directions as bits, so that one recognizer can accept several, and holds the
 * settings and the start of the stroke being judged. The settings outlast a stroke, while reset
 * clears the started flag before the next.
 */
#pragma once
// Recognizes a quick stroke in one of the allowed directions: the finger must travel far enough along it, and
// mostly along it, before the time runs out.

#include "UIGestureRecognizer.h"

enum class UISwipeGestureRecognizerDirection : unsigned {
  Right = 1u << 0,
  Left = 1u << 1,
  Up = 1u << 2,
  Down = 1u << 3
};
// A scoped enum has no operators of its own. Right | Left is 1 | 2 = 3, a value without a name
// that still works as a set.
inline UISwipeGestureRecognizerDirection operator|(UISwipeGestureRecognizerDirection a,
                                                   UISwipeGestureRecognizerDirection b) {
  return UISwipeGestureRecognizerDirection(unsigned(a) | unsigned(b));
}
// Tells whether the two sets share a direction; it gives a bool, not a mask. Right | Left against
// Up is 3 & 4 = 0, so false.
inline bool operator&(UISwipeGestureRecognizerDirection a, UISwipeGestureRecognizerDirection b) {
  return (unsigned(a) & unsigned(b)) != 0;
}

class UISwipeGestureRecognizer : public UIGestureRecognizer {
public:
  explicit UISwipeGestureRecognizer(Action action = {});

  UISwipeGestureRecognizerDirection direction() const { return direction_; }
  void setDirection(UISwipeGestureRecognizerDirection direction) { direction_ = direction; }
  qint64 numberOfTouchesRequired() const { return touchesRequired_; }
  // Zero and negative counts become 1.
  void setNumberOfTouchesRequired(qint64 touches) { touchesRequired_ = std::max<qint64>(1, touches); }

  static constexpr double kMinimumDistance = 50;
  static constexpr double kMaximumDuration = 0.5;

  // UIGestureRecognizer:
  void touchesBegan(const UITouchList& touches, UIEvent* event) override;
  void touchesMoved(const UITouchList& touches, UIEvent* event) override;
  void touchesEnded(const UITouchList& touches, UIEvent* event) override;
  void touchesCancelled(const UITouchList& touches, UIEvent* event) override;
  void reset() override;
  QString className() const override { return QStringLiteral("UISwipeGestureRecognizer"); }

private:
  void fail();

  UISwipeGestureRecognizerDirection direction_ = UISwipeGestureRecognizerDirection::Right;
  qint64 touchesRequired_ = 1;
  // Start point and time mean something only while started_ is true.
  CGPoint start_;
  double startTime_ = 0;
  bool started_ = false;
};
